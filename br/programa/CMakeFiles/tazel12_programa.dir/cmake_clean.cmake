file(REMOVE_RECURSE
  "CMakeFiles/tazel12_programa.dir/Exportar.cpp.o"
  "CMakeFiles/tazel12_programa.dir/Exportar.cpp.o.d"
  "CMakeFiles/tazel12_programa.dir/ExpresionC.cpp.o"
  "CMakeFiles/tazel12_programa.dir/ExpresionC.cpp.o.d"
  "CMakeFiles/tazel12_programa.dir/Principal.cpp.o"
  "CMakeFiles/tazel12_programa.dir/Principal.cpp.o.d"
  "libtazel12_programa.a"
  "libtazel12_programa.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tazel12_programa.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
