file(REMOVE_RECURSE
  "libtazel12_grafico.a"
)
