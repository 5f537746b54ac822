# The Debian package: the program in /usr/bin with its menu entry, icons, metainfo and the
# documents Debian asks for. Its install rules belong to the "deb" component only, so that a
# portable "cmake --install" stays the executable and its INI file.
include(GNUInstallDirs)
set(QM_APP_ID org.quillmark.Quillmark)
set(QM_DESKTOP ${PROJECT_SOURCE_DIR}/resources/desktop)
set(QM_DEBIAN ${CMAKE_CURRENT_LIST_DIR}/debian)

install(TARGETS quillmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QM_DESKTOP}/${QM_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QM_DESKTOP}/${QM_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QM_DESKTOP}/${QM_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT deb EXCLUDE_FROM_ALL)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/quillmark-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${QM_APP_ID}.png COMPONENT deb EXCLUDE_FROM_ALL)
endforeach()

# Compressed the way Debian wants them (-9, no name or time stamp), at configure time.
set(QM_DEB_DOCS ${CMAKE_CURRENT_BINARY_DIR}/deb-docs)
file(MAKE_DIRECTORY ${QM_DEB_DOCS})
foreach(doc changelog quillmark.1)
  execute_process(COMMAND gzip -9n -c ${QM_DEBIAN}/${doc} OUTPUT_FILE ${QM_DEB_DOCS}/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QM_DEBIAN}/${doc})
endforeach()
install(FILES ${QM_DEBIAN}/copyright ${QM_DEB_DOCS}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmark COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${QM_DEB_DOCS}/quillmark.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)

# Packaging installs from the tree as it is: building it is the caller's business, and the
# tests' tree need not be built again for it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillmark developers")
set(CPACK_PACKAGE_CONTACT "Quillmark maintainers <maintainers@quillmark.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen capture and annotation tool for the notification area")
# The summary comes first; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillmark waits in the notification area. A hot key freezes the screen; the
user drags out the part to keep and annotates it with pen, highlighter,
shapes, arrows, text, mosaic, blur, eraser and crop, with undo and redo.
Saved captures can be reopened with every annotation still editable, listed
in a library and built into a presentation. The user interface is Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quillmark.org/)
# The libraries come from dpkg-shlibdeps; what the program finds at run time by name is listed
# here: the Japanese fonts its font substitutions name, Qt's Japanese translations of the standard
# buttons, Qt's WebP decoder for pictures opened from elsewhere, and xdg-utils, which opens
# presentations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-translations-l10n, qt6-image-formats-plugins, xdg-utils")
# Text recognition's language data: apt installs it by default, yet the program does all else
# without it, and the text tool names the package to install when it is missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tesseract-ocr-jpn, tesseract-ocr-eng")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
