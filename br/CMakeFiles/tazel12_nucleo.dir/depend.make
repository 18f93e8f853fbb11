# Empty dependencies file for tazel12_nucleo.
# This may be replaced when dependencies are built.
