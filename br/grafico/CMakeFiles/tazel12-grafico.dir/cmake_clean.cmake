file(REMOVE_RECURSE
  "CMakeFiles/tazel12-grafico.dir/main.cpp.o"
  "CMakeFiles/tazel12-grafico.dir/main.cpp.o.d"
  "tazel12-grafico"
  "tazel12-grafico.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tazel12-grafico.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
