file(REMOVE_RECURSE
  "libtazel12_nucleo.a"
)
