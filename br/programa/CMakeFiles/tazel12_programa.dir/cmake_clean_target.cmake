file(REMOVE_RECURSE
  "libtazel12_programa.a"
)
