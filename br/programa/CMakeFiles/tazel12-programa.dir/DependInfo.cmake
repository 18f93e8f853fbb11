
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt/lead/programa/main.cpp" "programa/CMakeFiles/tazel12-programa.dir/main.cpp.o" "gcc" "programa/CMakeFiles/tazel12-programa.dir/main.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt/lead/br/programa/CMakeFiles/tazel12_programa.dir/DependInfo.cmake"
  "/work/wt/lead/br/grafico/CMakeFiles/tazel12_grafico.dir/DependInfo.cmake"
  "/work/wt/lead/br/CMakeFiles/tazel12_nucleo.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
