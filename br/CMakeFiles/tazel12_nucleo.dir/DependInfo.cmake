
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/lead/candidates/Azar.cpp" "CMakeFiles/tazel12_nucleo.dir/candidates/Azar.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/candidates/Azar.cpp.o.d"
  "/work/wt/lead/candidates/Generacion.cpp" "CMakeFiles/tazel12_nucleo.dir/candidates/Generacion.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/candidates/Generacion.cpp.o.d"
  "/work/wt/lead/candidates/GeneradorExpresion.cpp" "CMakeFiles/tazel12_nucleo.dir/candidates/GeneradorExpresion.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/candidates/GeneradorExpresion.cpp.o.d"
  "/work/wt/lead/candidates/Listado.cpp" "CMakeFiles/tazel12_nucleo.dir/candidates/Listado.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/candidates/Listado.cpp.o.d"
  "/work/wt/lead/candidates/MejorSerVivo.cpp" "CMakeFiles/tazel12_nucleo.dir/candidates/MejorSerVivo.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/candidates/MejorSerVivo.cpp.o.d"
  "/work/wt/lead/candidates/MutacionGen.cpp" "CMakeFiles/tazel12_nucleo.dir/candidates/MutacionGen.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/candidates/MutacionGen.cpp.o.d"
  "/work/wt/lead/candidates/SerVivo.cpp" "CMakeFiles/tazel12_nucleo.dir/candidates/SerVivo.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/candidates/SerVivo.cpp.o.d"
  "/work/wt/lead/execution/Codigo.cpp" "CMakeFiles/tazel12_nucleo.dir/execution/Codigo.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/execution/Codigo.cpp.o.d"
  "/work/wt/lead/execution/Compilador.cpp" "CMakeFiles/tazel12_nucleo.dir/execution/Compilador.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/execution/Compilador.cpp.o.d"
  "/work/wt/lead/execution/Directo.cpp" "CMakeFiles/tazel12_nucleo.dir/execution/Directo.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/execution/Directo.cpp.o.d"
  "/work/wt/lead/execution/Expresion.cpp" "CMakeFiles/tazel12_nucleo.dir/execution/Expresion.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/execution/Expresion.cpp.o.d"
  "/work/wt/lead/execution/Interprete.cpp" "CMakeFiles/tazel12_nucleo.dir/execution/Interprete.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/execution/Interprete.cpp.o.d"
  "/work/wt/lead/run/Avisos.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Avisos.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Avisos.cpp.o.d"
  "/work/wt/lead/run/Busqueda.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Busqueda.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Busqueda.cpp.o.d"
  "/work/wt/lead/run/Lote.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Lote.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Lote.cpp.o.d"
  "/work/wt/lead/run/Mensaje.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Mensaje.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Mensaje.cpp.o.d"
  "/work/wt/lead/run/Opciones.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Opciones.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Opciones.cpp.o.d"
  "/work/wt/lead/run/Parada.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Parada.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Parada.cpp.o.d"
  "/work/wt/lead/run/Parametros.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Parametros.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Parametros.cpp.o.d"
  "/work/wt/lead/run/Progreso.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Progreso.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Progreso.cpp.o.d"
  "/work/wt/lead/run/Registro.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Registro.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Registro.cpp.o.d"
  "/work/wt/lead/run/Serie.cpp" "CMakeFiles/tazel12_nucleo.dir/run/Serie.cpp.o" "gcc" "CMakeFiles/tazel12_nucleo.dir/run/Serie.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
