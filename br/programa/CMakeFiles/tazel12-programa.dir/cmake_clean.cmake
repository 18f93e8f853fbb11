file(REMOVE_RECURSE
  "CMakeFiles/tazel12-programa.dir/main.cpp.o"
  "CMakeFiles/tazel12-programa.dir/main.cpp.o.d"
  "tazel12-programa"
  "tazel12-programa.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tazel12-programa.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
