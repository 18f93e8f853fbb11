# Empty dependencies file for tazel12.
# This may be replaced when dependencies are built.
