# Sanitizer and fuzzer builds: JUBILO_SANITIZE=ON adds AddressSanitizer and
# UndefinedBehaviorSanitizer to every target; JUBILO_FUZZ=ON (clang only) builds the fuzz targets.
option(JUBILO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(JUBILO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(JUBILO_SANITIZE OR JUBILO_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(JUBILO_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
