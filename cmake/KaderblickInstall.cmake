# What `cmake --install` puts on a coach's machine: the program and its report PDF reader, its desktop entry, its icon in the desktop's icon
# theme and the description software centres show. The stand-in of the portals, the picture tools, the tests and the
# benchmarks stay in the build.
include(GNUInstallDirs)

set(KB_APP_ID de.kaderblick.Kaderblick)
set(KB_DESKTOP_DIR "${PROJECT_SOURCE_DIR}/resources/desktop")

install(TARGETS kaderblick kaderblick-pdfreader RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${KB_DESKTOP_DIR}/${KB_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KB_DESKTOP_DIR}/${KB_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# The logo drawn at each size by tools/picture-maker; the desktop entry names it by the program's id.
foreach(size 16 32 48 64 128 256)
    install(FILES "${KB_DESKTOP_DIR}/icons/${size}.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
        RENAME "${KB_APP_ID}.png")
endforeach()
