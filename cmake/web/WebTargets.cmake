# The browser's own libraries, which the web toolchain links by flag.
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${OPENAL_INCLUDE_DIR}"
                                                  INTERFACE_LINK_LIBRARIES "-lopenal")
endif()
