// Stand-in for the chart library: keeps the options the page gives, so the test can call the
// chart's point and series events itself, and draws the first series as a plain line so that
// a screenshot shows the chart's data.
window.highchartsOptions = null;
jQuery.fn.highcharts = function (options) {
    window.highchartsOptions = options;
    var data = options && options.series && options.series[0] ? options.series[0].data || [] : [];
    var box = this[0];
    if (!box || data.length < 2)
        return this;
    var w = box.clientWidth || 600, h = box.clientHeight || 150;
    var lo = Math.min.apply(null, data), hi = Math.max.apply(null, data);
    var span = hi - lo || 1, points = [];
    for (var i = 0; i < data.length; i++)
        points.push((i * (w - 20) / (data.length - 1) + 10).toFixed(1) + ',' + (h - 10 - (data[i] - lo) * (h - 20) / span).toFixed(1));
    var ns = 'http://www.w3.org/2000/svg';
    var svg = document.createElementNS(ns, 'svg');
    svg.setAttribute('width', w);
    svg.setAttribute('height', h);
    svg.style.display = 'block';
    var line = document.createElementNS(ns, 'polyline');
    line.setAttribute('points', points.join(' '));
    line.setAttribute('fill', 'none');
    line.setAttribute('stroke', '#2f7ed8');
    line.setAttribute('stroke-width', '2');
    svg.appendChild(line);
    box.appendChild(svg);
    return this;
};
