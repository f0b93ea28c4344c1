; The Windows installer of the sheet tools (Debian's nsis: makensis). scripts/windows-package
; passes VERSION, FILES (the generated list of what to install and remove), SIZE_KB, ICON and
; OUTFILE. Per-machine install into Program Files; /S installs (and uninstalls) silently,
; /D=<folder> chooses another folder.
; Neither the installer nor the uninstaller changes anything while one of the programs runs
; from the folder: interactively it asks to close them (Retry / Cancel), silently it stops with
; exit code 2. (The uninstaller started without _?= runs a copy of itself and returns 0 at once;
; its own code is that copy's.)
; A 64-bit installer, like the programs it installs (and wine64 runs it without a 32-bit wine).
Target amd64-unicode
!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"
!include "${FILES}"

!define PRODUCT "Sheet tools"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\SheetTools"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; A file that can't be written stops the installation instead of being skipped.
AllowSkipFiles off
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "Copyright 2026 The sheet tools developers, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

!macro programs operation
  !insertmacro ${operation} framewright "Sheet frame generator"
  !insertmacro ${operation} Splitmask "Sheet splitter"
  !insertmacro ${operation} rectwright "Rectangle generator"
  !insertmacro ${operation} pointshift "Coordinate converter"
!macroend
!macro add_shortcut program description
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\${program}.lnk" "$INSTDIR\${program}.exe" "" \
      "$INSTDIR\${program}.exe" 0 SW_SHOWNORMAL "" "${description}"
!macroend
!macro remove_shortcut program description
  Delete "$SMPROGRAMS\${PRODUCT}\${program}.lnk"
!macroend

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; Whether the program at the path on the stack is running: it holds a mutex named after its
; exe's path (common/shell/running_mark.cpp builds the same name). Leaves 1 or 0 on the stack.
!macro define_is_running un
Function ${un}is_running
  Exch $0
  Push $1
  Push $2
  System::Call 'kernel32::GetLongPathNameW(w r0, w .r1, i ${NSIS_MAX_STRLEN}) i .r2'
  ${If} $2 = 0
  ${OrIf} $2 >= ${NSIS_MAX_STRLEN}
    StrCpy $0 0 ; no such exe here
  ${Else}
    System::Call 'user32::CharLowerW(w r1 r1)'
    ${WordReplace} $1 "\" "/" "+" $1
    StrLen $2 $1
    ${If} $2 > 200
      StrCpy $1 $1 "" -200
    ${EndIf}
    ; A mark of another user's program may exist without this process being let open it.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\SheetTools:$1") p .r2 ?e'
    Pop $1 ; the error code
    ${If} $2 P<> 0
      System::Call 'kernel32::CloseHandle(p r2)'
      StrCpy $0 1
    ${ElseIf} $1 = 5 ; ERROR_ACCESS_DENIED
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Before anything in $INSTDIR changes: while programs run from there, asks to close them
; (Retry / Cancel); cancelled, or silent, it stops with exit code 2 and nothing changed.
Function ${un}refuse_while_running
  Push $0
  retry:
    StrCpy $0 ""
    !insertmacro programs append_if_running
    StrCmp $0 "" done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
        "These programs are running from $INSTDIR: $0.$\r$\n$\r$\nClose them, then choose \
        Retry. Cancel stops here and changes nothing." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  done:
  Pop $0
FunctionEnd
!macroend
!macro append_if_running program description
  Push "$INSTDIR\${program}.exe"
  Call ${RUNNING_UN}is_running
  Exch $1
  ${If} $1 = 1
    ${If} $0 != ""
      StrCpy $0 "$0, "
    ${EndIf}
    StrCpy $0 "$0${program}"
  ${EndIf}
  Pop $1
!macroend
!define RUNNING_UN ""
!insertmacro define_is_running ""
!undef RUNNING_UN
!define RUNNING_UN "un."
!insertmacro define_is_running "un."
!undef RUNNING_UN

; The highest folder among $INSTDIR and its parents that does not exist yet, into $R8 ("" when
; $INSTDIR exists): the install creates it, and the uninstaller removes it again when empty.
Function highest_missing_folder
  Push $0
  StrCpy $R8 ""
  StrCpy $0 $INSTDIR
  ${DoWhile} $0 != ""
    ${If} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $R8 $0
    ${GetParent} $0 $0
  ${Loop}
  Pop $0
FunctionEnd

Section "Install"
  SetShellVarContext all
  Call refuse_while_running
  Call highest_missing_folder
  !insertmacro install_files
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  ; A shortcut starts its program in the folder that is $OUTDIR here: the Documents folder
  ; every user may write (Public Documents, as the shortcuts are every user's), not the
  ; install folder, which a standard user may not write.
  SetOutPath "$DOCUMENTS"
  !insertmacro programs add_shortcut
  SetOutPath "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT} maintainers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\uninstall.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  ${If} $R8 != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "CreatedFolder" $R8
  ${EndIf}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Call un.refuse_while_running
  ; A file that can't be deleted (in use by another program) keeps the uninstaller and the
  ; Add/Remove Programs entry, so that it can be run again once the file is free.
  ClearErrors
  !insertmacro uninstall_files
  ${If} ${Errors}
    MessageBox MB_ICONSTOP "Some files in $INSTDIR are in use and were not removed. Close the \
        program using them, then run the uninstaller again." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  !insertmacro remove_folders
  !insertmacro programs remove_shortcut
  RMDir "$SMPROGRAMS\${PRODUCT}"
  ClearErrors
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    SetErrorLevel 2
    Quit
  ${EndIf}
  RMDir "$INSTDIR"
  Call un.remove_created_parents
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; The parents of $INSTDIR the install created (its CreatedFolder and the folders below it),
; each removed only when empty.
Function un.remove_created_parents
  Push $0
  Push $1
  Push $2
  Push $3
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "CreatedFolder"
  StrLen $1 $0
  StrCpy $2 $INSTDIR $1
  StrCpy $3 $INSTDIR 1 $1
  ; Only a folder that holds $INSTDIR (NSIS compares without case, like Windows' names).
  ${If} $0 != ""
  ${AndIf} $2 == $0
  ${AndIf} $3 == "\"
    ${GetParent} $INSTDIR $2
    StrLen $3 $2
    ${DoWhile} $3 >= $1
      RMDir $2
      ${GetParent} $2 $2
      StrLen $3 $2
    ${Loop}
  ${EndIf}
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
