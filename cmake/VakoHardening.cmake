# The hardening a Debian package's programs are built with (dpkg-buildflags
# with DEB_BUILD_MAINT_OPTIONS=hardening=+all), for every build: checked
# buffer and string calls, stack canaries and stack-clash probes, format
# strings that are not literals refused, and a relocation table the loader
# makes read-only after binding every symbol at start. The compiler makes
# position-independent programs by default, as the distribution's does.
# The checked calls need optimisation and stand in the way of the address
# checker's own, so the sanitized build and unoptimised compiles go without
# them (vako_test_optimisation drops them for the tests' -O0 files).
add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
if(NOT VAKO_SANITIZE)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
