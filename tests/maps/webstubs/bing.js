// Stand-in for the Bing layer plug-in: an inert tile layer that asks no service for its key.
L.BingLayer = L.TileLayer.extend({
    initialize: function (key, options) {
        L.TileLayer.prototype.initialize.call(this, '', options);
        this.key = key;
    }
});
