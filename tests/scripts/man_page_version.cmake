# The man page stays in the source tree (man docs/ecc200.1 reads it): its .TH
# line must name the project's version, as CMakeLists.txt gives it.
# -DPAGE=<docs/ecc200.1> -DVERSION=<PROJECT_VERSION>
file(STRINGS ${PAGE} th REGEX "^\\.TH ")
if(NOT th MATCHES "\"ecc200 ${VERSION}\"")
  message(FATAL_ERROR "${PAGE}: the .TH line should name \"ecc200 ${VERSION}\": ${th}")
endif()
