# Included after the project() of the consumer and of tests/c_project (CMAKE_PROJECT_INCLUDE) by
# scripts/standard_library: find_package looks in CMAKE_PREFIX_PATH only, so that an install of
# corvane elsewhere on the machine (the README's /usr/local one) cannot stand in for the installs
# being checked.
# simdjson, which corvane's package finds, is found first where the system has it.
find_package(simdjson CONFIG REQUIRED)
set(CMAKE_FIND_USE_CMAKE_SYSTEM_PATH OFF)
set(CMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH OFF)
set(CMAKE_FIND_USE_CMAKE_ENVIRONMENT_PATH OFF)
set(CMAKE_FIND_USE_PACKAGE_REGISTRY OFF)
set(CMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY OFF)
