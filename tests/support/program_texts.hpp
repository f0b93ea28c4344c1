// What each program shows and writes, as the tests expect it: its window's texts, its boxes'
// texts and the files a press writes. The one table the window, save and start tests read.
#pragma once

#include <QString>
#include <QStringList>

namespace test_support {

struct program_texts {
    const char* name; // the program, as its folder and binary are named
    QString title;
    // The field labels and their texts at start, top to bottom (pointshift has two).
    QStringList labels;
    QStringList defaults;
    // A sheet program's destination row: its label, the field's name and the browse button.
    QString destination_label;
    QString destination_field;
    QString browse_text;
    QString action_text; // Generate or Convert
    QString action_background;
    bool action_bold_arial;
    QString destination_warning; // the "Warning" box, sheet programs
    // The box for a number that isn't one, where the program has a fixed one; empty where the
    // "Error" box quotes the refused text after error_prefix.
    QString invalid_number_title;
    QString invalid_number_text;
    QString error_prefix;
    QString success_title;
    QString success_text; // followed by the destination, or the folder it is in
    // What a press writes, in order; a file program's first is the name the tests choose for
    // the file it is given.
    QStringList outputs;
};

// What the three sheet programs share.
inline const QString sheet_error_prefix = QStringLiteral("An error occurred: ");
inline const QStringList sheet_labels{
    "Width:", "Height:", "Scale Ratio (1:X):", "X Offset:", "Y Offset:"};

inline const program_texts framewright_texts{"framewright",
                                             "DXF Geometry Generator",
                                             sheet_labels,
                                             {"17", "11", "100", "5260000", "3850000"},
                                             "Output Path:",
                                             "ent_file",
                                             "Browse",
                                             "Generate DXF",
                                             "#1a5276",
                                             true,
                                             "Please select an output file.",
                                             {},
                                             {},
                                             sheet_error_prefix,
                                             "Success",
                                             "Geometry-only DXF saved to: ",
                                             {"sheet.dxf", "4corners.txt"}};

inline const program_texts splitmask_texts{"Splitmask",
                                           "Splitmask Generator",
                                           sheet_labels,
                                           {"17", "11", "100", "5281410", "3890104"},
                                           "Save Folder:",
                                           "ent_dir",
                                           "Select Folder",
                                           "Generate DXFs",
                                           "#1a5276",
                                           true,
                                           "Please select a valid output directory.",
                                           {},
                                           {},
                                           sheet_error_prefix,
                                           "Success",
                                           "Created 2 DXF files in:\n",
                                           {"SplitmaskLeft.dxf", "SplitmaskRight.dxf"}};

inline const program_texts rectwright_texts{
    "rectwright",
    "DXF Rect Generator",
    {"Width:", "Height:", "Scale:", "X Offset:", "Y Offset:"},
    {"17", "11", "100", "5280560", "3890654"},
    "Output File:",
    "ent_file",
    "Browse...",
    "Generate DXF",
    "blue",
    false,
    "Please select an output file destination.",
    "Error",
    "Please enter valid numeric values.",
    sheet_error_prefix,
    "Success",
    "Created DXF at:\n",
    {"frame.dxf"}};

inline const program_texts pointshift_texts{
    "pointshift",
    "KY Coordinate Converter EPSG:4326 to EPSG:3089",
    {"Latitude:", "Longitude:"},
    {"38.20", "-84.87"},
    {},
    {},
    {},
    "Convert",
    "green",
    false,
    {},
    "Input Error",
    "Invalid characters detected. Use '.' for decimals and '-' for negatives.",
    "Transformation failed: ",
    "Saved",
    "Coordinates appended to:\n",
    {"output.txt"}};

} // namespace test_support
