# Build rules of the engine beyond its globbed sources.

# The built-in glow texture "lines.png": a small program draws it from its
# description and writes the PNG with a C++ file embedding its bytes, which
# joins the engine library.
add_executable(lines_png_gen ${CMAKE_CURRENT_SOURCE_DIR}/lorrik/dorvat/gen/lines_png.cpp)
set(LORRIK_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/lorrik)
add_custom_command(
  OUTPUT ${LORRIK_GEN_DIR}/lines.png ${LORRIK_GEN_DIR}/lines_png.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LORRIK_GEN_DIR}
  COMMAND lines_png_gen ${LORRIK_GEN_DIR}/lines.png ${LORRIK_GEN_DIR}/lines_png.cpp
  DEPENDS lines_png_gen
  COMMENT "Drawing lines.png"
  VERBATIM)
target_sources(lorrik PRIVATE ${LORRIK_GEN_DIR}/lines_png.cpp)
