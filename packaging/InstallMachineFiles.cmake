# Run at install time (install(CODE)): the files that name the installed
# folders by their full paths, written for the prefix the installation is
# made for (cmake --install --prefix, or the package's /usr):
#  - the machine's settings of the search library and the editor
#    (<etc>/xdg/Korvane Belstraden/), so that the search finds its library,
#    the editor and the sample bank, the output page offers Word and
#    Ichitaro, and the updater finds the installation from the first start;
#  - the desktop entries of the editor and the question search;
#  - the links to the programs in bin/;
#  - the link that enables the face aliases in fontconfig.
# For the prefix /usr the settings go to /etc/xdg (the default of
# XDG_CONFIG_DIRS); for any other prefix to <prefix>/etc/xdg, which the
# programs read when XDG_CONFIG_DIRS names it.
# Expects VAKO_PACKAGING_DIR, VAKO_INSTALL_APPDIR, VAKO_INSTALL_DATADIR,
# VAKO_INSTALL_BINDIR, VAKO_INSTALL_DESKTOPDIR and VAKO_INSTALL_FONTCONFIGDIR
# (relative to the prefix).

set(prefix "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/+$" "" prefix "${prefix}")
if(prefix STREQUAL "/usr")
  set(etc "/etc")
else()
  set(etc "${prefix}/etc")
endif()
set(VAKO_APP_FOLDER "${prefix}/${VAKO_INSTALL_APPDIR}")
set(VAKO_BANK_FOLDER "${prefix}/${VAKO_INSTALL_DATADIR}/bank")
set(root "$ENV{DESTDIR}")

function(vako_install_configured template target)
  message(STATUS "Installing: ${root}${target}")
  configure_file("${VAKO_PACKAGING_DIR}/${template}" "${root}${target}" @ONLY)
endfunction()

set(settings "${etc}/xdg/Korvane Belstraden")
vako_install_configured(Ruko.conf.in "${settings}/Ruko.conf")
vako_install_configured(Vako.conf.in "${settings}/Vako.conf")
set(applications "${prefix}/${VAKO_INSTALL_DESKTOPDIR}")
vako_install_configured(Vako.Document.desktop.in "${applications}/Vako.Document.desktop")
vako_install_configured(Ruko.Search.desktop.in "${applications}/Ruko.Search.desktop")

# The programs stay in their own folder, where the settings and the
# updater find them; bin/ links to them (a link keeps the program's own
# path, from which it finds the libraries beside it).
file(RELATIVE_PATH to_app "${prefix}/${VAKO_INSTALL_BINDIR}" "${VAKO_APP_FOLDER}")
file(MAKE_DIRECTORY "${root}${prefix}/${VAKO_INSTALL_BINDIR}")
foreach(program vako ruko)
  set(link "${root}${prefix}/${VAKO_INSTALL_BINDIR}/${program}")
  message(STATUS "Installing: ${link} -> ${to_app}/${program}")
  file(REMOVE "${link}")
  file(CREATE_LINK "${to_app}/${program}" "${link}" SYMBOLIC)
endforeach()

# The face aliases take effect through fontconfig's folder of enabled
# files (/etc/fonts/conf.d for the prefix /usr), as font packages link
# theirs: by the full path, since the link leaves /etc for the prefix.
set(fontconfig_link "${root}${etc}/fonts/conf.d/65-vako-japanese-faces.conf")
set(to_aliases "${prefix}/${VAKO_INSTALL_FONTCONFIGDIR}/65-vako-japanese-faces.conf")
file(MAKE_DIRECTORY "${root}${etc}/fonts/conf.d")
message(STATUS "Installing: ${fontconfig_link} -> ${to_aliases}")
file(REMOVE "${fontconfig_link}")
file(CREATE_LINK "${to_aliases}" "${fontconfig_link}" SYMBOLIC)

# Installed straight onto the machine (not staged for a package, whose
# installation runs the desktop's triggers): bring the desktop's MIME
# database up to date.
if(root STREQUAL "")
  find_program(update_mime update-mime-database)
  if(update_mime)
    execute_process(COMMAND ${update_mime} "${prefix}/${VAKO_INSTALL_MIMEDIR}" OUTPUT_QUIET ERROR_QUIET)
  endif()
endif()
