# Installs headers, library and a CMake package, so that a consumer needs only
#   find_package(corvane REQUIRED)
#   target_link_libraries(app PRIVATE corvane::corvane)
include(CMakePackageConfigHelpers)

set(CORVANE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/corvane)

install(TARGETS corvane EXPORT corvaneTargets)
# The hand-written and generated trees, and the configured Version.hpp, merge into one
# include/Language/LSP/Protocol/... tree.
install(DIRECTORY support/ generated/ ${CORVANE_CONFIGURED_INCLUDE_DIR}/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.hpp")
install(EXPORT corvaneTargets NAMESPACE corvane:: DESTINATION ${CORVANE_PACKAGE_DIR})

# The standard library the library is built for, which a program that links it must use too:
# the version file refuses a project built with the other one.
include(cmake/corvaneStandardLibrary.cmake)
corvane_standard_library(CORVANE_STANDARD_LIBRARY)
if(CORVANE_STANDARD_LIBRARY)
    message(STATUS "corvane is built for ${CORVANE_STANDARD_LIBRARY}; its package takes projects built for it only")
else()
    message(STATUS "corvane is built for a standard library other than libstdc++ and libc++; its package does not check a project's")
endif()

configure_package_config_file(cmake/corvaneConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/corvaneConfig.cmake
    INSTALL_DESTINATION ${CORVANE_PACKAGE_DIR})
# While the major version is 0, a minor release may change the API, so a request for 0.1
# accepts 0.1.x only. SameMajorVersion would let 0.2 satisfy it. From 1.0 on this should
# become SameMajorVersion.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/corvaneVersionNumber.cmake
    COMPATIBILITY SameMinorVersion)
# The version file proper adds the standard library to the number's rules.
configure_file(cmake/corvaneConfigVersion.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/corvaneConfigVersion.cmake @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/corvaneConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/corvaneConfigVersion.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/corvaneVersionNumber.cmake
              cmake/corvaneStandardLibrary.cmake
        DESTINATION ${CORVANE_PACKAGE_DIR})
