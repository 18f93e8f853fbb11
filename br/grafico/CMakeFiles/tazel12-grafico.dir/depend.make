# Empty dependencies file for tazel12-grafico.
# This may be replaced when dependencies are built.
