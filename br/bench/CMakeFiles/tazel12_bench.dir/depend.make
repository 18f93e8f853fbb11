# Empty dependencies file for tazel12_bench.
# This may be replaced when dependencies are built.
