# Installation and the Debian package of the four programs.
