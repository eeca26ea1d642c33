// Stand-in for Google's script loader: nothing on the pages calls it.
window.google = window.google || {};
