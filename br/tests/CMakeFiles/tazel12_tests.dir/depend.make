# Empty dependencies file for tazel12_tests.
# This may be replaced when dependencies are built.
