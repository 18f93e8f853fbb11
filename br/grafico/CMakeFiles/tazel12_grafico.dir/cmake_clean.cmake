file(REMOVE_RECURSE
  "CMakeFiles/tazel12_grafico.dir/Lectura.cpp.o"
  "CMakeFiles/tazel12_grafico.dir/Lectura.cpp.o.d"
  "CMakeFiles/tazel12_grafico.dir/Principal.cpp.o"
  "CMakeFiles/tazel12_grafico.dir/Principal.cpp.o.d"
  "CMakeFiles/tazel12_grafico.dir/Svg.cpp.o"
  "CMakeFiles/tazel12_grafico.dir/Svg.cpp.o.d"
  "libtazel12_grafico.a"
  "libtazel12_grafico.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tazel12_grafico.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
