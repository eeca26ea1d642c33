// Stand-in for the Google Maps script: positions and an elevation service that answers, a
// moment later, with the elevation or the status the test sets.
window.google = window.google || {};
window.stubElevation = 1234.4;
window.stubElevationStatus = 'OK';
google.maps = {
    ElevationStatus: {OK: 'OK', ZERO_RESULTS: 'ZERO_RESULTS'},
    LatLng: function (lat, lng) {
        this.lat = function () { return lat; };
        this.lng = function () { return lng; };
    },
    ElevationService: function () {}
};
google.maps.ElevationService.prototype.getElevationForLocations = function (request, callback) {
    var location = request.locations[0];
    setTimeout(function () {
        if (window.stubElevationStatus !== 'OK')
            callback(null, window.stubElevationStatus);
        else
            callback([{elevation: window.stubElevation, location: location}], google.maps.ElevationStatus.OK);
    }, 0);
};

// Like the real script, call the page's callback named in the address.
(function () {
    var src = document.currentScript ? document.currentScript.src : '';
    var m = /[?&]callback=([A-Za-z_$][\w$]*)/.exec(src);
    if (m && typeof window[m[1]] === 'function')
        window[m[1]]();
})();
