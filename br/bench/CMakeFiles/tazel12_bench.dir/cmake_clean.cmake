file(REMOVE_RECURSE
  "CMakeFiles/tazel12_bench.dir/bench.cpp.o"
  "CMakeFiles/tazel12_bench.dir/bench.cpp.o.d"
  "tazel12_bench"
  "tazel12_bench.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tazel12_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
