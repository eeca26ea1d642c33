# Copies the map pages' script libraries, style sheets and images from node_modules (installed
# from package.json by scripts/deps.sh) into the program's web folder, laid out as npm installs
# them. Runs at build time:
#   cmake -DNODE_MODULES=<node_modules> -DWEB_DIR=<Resources/web> -DSTAMP=<file> -P CopyWebAssets.cmake
set(parts
    leaflet/dist
    leaflet-plugins/layer/tile/Google.js
    leaflet-plugins/layer/tile/Bing.js
    jquery/dist/jquery.min.js
    jquery-1.9.1/jquery.min.js
    leaflet-draw/dist
    leaflet.measurecontrol/leaflet.measurecontrol.js
    leaflet.measurecontrol/leaflet.measurecontrol.css
    leaflet.label/dist
    leaflet.awesome-markers/dist
    font-awesome/css
    font-awesome/fonts
    highcharts/highcharts.js
    leaflet-color-markers/img)

# Without node_modules the program still builds; its map pages then lack their libraries. No
# stamp is written, so the next build copies them once they are installed.
if(NOT EXISTS "${NODE_MODULES}/leaflet/dist/leaflet.js")
    message(WARNING "node_modules is missing (run scripts/deps.sh): the map pages have no script libraries")
    return()
endif()

foreach(part IN LISTS parts)
    if(NOT EXISTS "${NODE_MODULES}/${part}")
        message(FATAL_ERROR "node_modules/${part} is missing: run scripts/deps.sh")
    endif()
    get_filename_component(parent "${WEB_DIR}/${part}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(COPY "${NODE_MODULES}/${part}" DESTINATION "${parent}")
endforeach()
# The measuring control's style sheet looks for its button picture beside it, in images/; the
# package keeps it with its documentation.
file(COPY "${NODE_MODULES}/leaflet.measurecontrol/docs/images/measure-control.png"
     DESTINATION "${WEB_DIR}/leaflet.measurecontrol/images")
file(TOUCH "${STAMP}")
