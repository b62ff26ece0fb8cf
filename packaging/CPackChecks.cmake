# Read by cpack for every package it makes.
if(CPACK_GENERATOR STREQUAL "DEB" AND CPACK_LUMORA_SELF_UPDATE)
  message(FATAL_ERROR "A Debian package is updated by the system: configure with -DLUMORA_SELF_UPDATE=OFF "
                      "(scripts/package-debian.sh does)")
endif()
