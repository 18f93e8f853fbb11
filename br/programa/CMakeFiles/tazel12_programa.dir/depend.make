# Empty dependencies file for tazel12_programa.
# This may be replaced when dependencies are built.
