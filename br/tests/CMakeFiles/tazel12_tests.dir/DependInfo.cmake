
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/lead/tests/advertencias_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/advertencias_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/advertencias_test.cpp.o.d"
  "/work/wt/lead/tests/ajustes_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/ajustes_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/ajustes_test.cpp.o.d"
  "/work/wt/lead/tests/asignaciones_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/asignaciones_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/asignaciones_test.cpp.o.d"
  "/work/wt/lead/tests/azar_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/azar_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/azar_test.cpp.o.d"
  "/work/wt/lead/tests/busqueda_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/busqueda_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/busqueda_test.cpp.o.d"
  "/work/wt/lead/tests/capas_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/capas_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/capas_test.cpp.o.d"
  "/work/wt/lead/tests/codigo_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/codigo_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/codigo_test.cpp.o.d"
  "/work/wt/lead/tests/compilador_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/compilador_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/compilador_test.cpp.o.d"
  "/work/wt/lead/tests/directo_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/directo_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/directo_test.cpp.o.d"
  "/work/wt/lead/tests/escritura_cortada_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/escritura_cortada_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/escritura_cortada_test.cpp.o.d"
  "/work/wt/lead/tests/expresion_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/expresion_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/expresion_test.cpp.o.d"
  "/work/wt/lead/tests/generador_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/generador_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/generador_test.cpp.o.d"
  "/work/wt/lead/tests/grafico_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/grafico_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/grafico_test.cpp.o.d"
  "/work/wt/lead/tests/idioma_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/idioma_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/idioma_test.cpp.o.d"
  "/work/wt/lead/tests/iguales_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/iguales_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/iguales_test.cpp.o.d"
  "/work/wt/lead/tests/instalacion_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/instalacion_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/instalacion_test.cpp.o.d"
  "/work/wt/lead/tests/interprete_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/interprete_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/interprete_test.cpp.o.d"
  "/work/wt/lead/tests/listado_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/listado_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/listado_test.cpp.o.d"
  "/work/wt/lead/tests/lote_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/lote_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/lote_test.cpp.o.d"
  "/work/wt/lead/tests/mensaje_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/mensaje_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/mensaje_test.cpp.o.d"
  "/work/wt/lead/tests/modelo_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/modelo_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/modelo_test.cpp.o.d"
  "/work/wt/lead/tests/opciones_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/opciones_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/opciones_test.cpp.o.d"
  "/work/wt/lead/tests/programa_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/programa_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/programa_test.cpp.o.d"
  "/work/wt/lead/tests/progreso_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/progreso_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/progreso_test.cpp.o.d"
  "/work/wt/lead/tests/receta_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/receta_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/receta_test.cpp.o.d"
  "/work/wt/lead/tests/registro_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/registro_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/registro_test.cpp.o.d"
  "/work/wt/lead/tests/robustez_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/robustez_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/robustez_test.cpp.o.d"
  "/work/wt/lead/tests/semilla_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/semilla_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/semilla_test.cpp.o.d"
  "/work/wt/lead/tests/servivo_test.cpp" "tests/CMakeFiles/tazel12_tests.dir/servivo_test.cpp.o" "gcc" "tests/CMakeFiles/tazel12_tests.dir/servivo_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/lead/br/CMakeFiles/tazel12_nucleo.dir/DependInfo.cmake"
  "/work/wt/lead/br/grafico/CMakeFiles/tazel12_grafico.dir/DependInfo.cmake"
  "/work/wt/lead/br/programa/CMakeFiles/tazel12_programa.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
