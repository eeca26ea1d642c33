// Stand-in for the chart library: keeps the options the page gives, so the test can call the
// chart's point and series events itself.
window.highchartsOptions = null;
jQuery.fn.highcharts = function (options) {
    window.highchartsOptions = options;
    return this;
};
