# Empty dependencies file for tazel12_grafico.
# This may be replaced when dependencies are built.
