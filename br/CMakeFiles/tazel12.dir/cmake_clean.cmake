file(REMOVE_RECURSE
  "CMakeFiles/tazel12.dir/run/main.cpp.o"
  "CMakeFiles/tazel12.dir/run/main.cpp.o.d"
  "tazel12"
  "tazel12.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tazel12.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
