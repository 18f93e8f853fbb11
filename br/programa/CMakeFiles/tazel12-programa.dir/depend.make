# Empty dependencies file for tazel12-programa.
# This may be replaced when dependencies are built.
