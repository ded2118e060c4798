# The program's shipped data (catalogue, manual, icon) beside the built
# programs, and the install target that puts programs, data, the manual, the
# icon, the desktop entries and the MIME types in their standard places:
#   bin/                          kartello, kartello-batch, lynkette
#   share/kartello/               ZovLabels.dat, kartello.png, help/
#   share/applications/           kartello.desktop, kartello-web.desktop
#   share/icons/hicolor/NxN/apps/ kartello.png
#   share/mime/packages/          kartello.xml (.lbl and .dbl)
# An installed program finds its data in ../share/kartello (ShippedDataFolder).
include(GNUInstallDirs)
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
set(help ${PROJECT_SOURCE_DIR}/resources/help)
file(GLOB help_files CONFIGURE_DEPENDS ${help}/*)

if(TARGET kartello)
  foreach(file ${help_files})
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${CMAKE_BINARY_DIR}/app/help/${name} COPYONLY)
  endforeach()
  configure_file(${desktop}/kartello-256.png ${CMAKE_BINARY_DIR}/app/kartello.png COPYONLY)
endif()

set(data_dir ${CMAKE_INSTALL_DATADIR}/kartello)
foreach(program kartello kartello-batch lynkette)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/data/ZovLabels.dat ${PROJECT_SOURCE_DIR}/resources/data/AmericanEnglish.dic
  DESTINATION ${data_dir})
install(FILES ${desktop}/kartello-256.png DESTINATION ${data_dir} RENAME kartello.png)
install(FILES ${help_files} DESTINATION ${data_dir}/help)
install(FILES ${desktop}/kartello.desktop ${desktop}/kartello-web.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${desktop}/kartello-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kartello.png)
endforeach()
install(FILES ${desktop}/kartello-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kartello.xml)

# An install into a temporary prefix: the files are there, the desktop entries
# validate, and the installed programs find their data.
if(TARGET kartello AND NOT KARTELLO_FUZZ AND NOT KARTELLO_SANITIZE)
  add_test(NAME install_into_prefix
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-install.sh ${CMAKE_BINARY_DIR})
endif()
