#include "core/report/html_report_assets.h"

#include "core/report/verdict_style.h"

namespace bvlc {

namespace {

std::string verdictColourRules(bool dark) {
    std::string rules;
    for (const LinkVerdict verdict : ReportVerdictOrder) {
        const VerdictColours colours = verdictColours(verdict);
        rules += "  --v-" + std::string(verdictStyleName(verdict)) + ": " +
                 std::string(dark ? colours.dark : colours.light) + ";\n";
    }
    return rules;
}

std::string verdictClassRules() {
    std::string rules;
    for (const LinkVerdict verdict : ReportVerdictOrder) {
        const std::string name(verdictStyleName(verdict));
        rules += ".v-" + name + " { fill: var(--v-" + name + "); background: var(--v-" + name + "); }\n";
    }
    return rules;
}

constexpr std::string_view PageRules = R"(
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 80rem; padding: 1rem 1.5rem; font: 15px/1.45 system-ui, sans-serif;
  background: var(--page); color: var(--text); }
h1 { font-size: 1.5rem; margin: 0 0 .25rem; }
h2 { font-size: 1.15rem; margin: 1.5rem 0 .5rem; }
.facts { color: var(--muted); margin: 0; }
.counts { display: flex; flex-wrap: wrap; gap: .5rem; list-style: none; padding: 0; margin: .75rem 0; }
.counts li { border: 1px solid var(--rule); border-radius: .4rem; padding: .3rem .7rem; }
.counts b { font-size: 1.2rem; margin-right: .25rem; }
.swatch { display: inline-block; width: .8rem; height: .8rem; border-radius: .15rem; margin-right: .35rem;
  vertical-align: -.05rem; print-color-adjust: exact; -webkit-print-color-adjust: exact; }
.chart { max-width: 100%; height: auto; }
.chart text { fill: var(--text); font-size: 12px; dominant-baseline: middle; }
.chart text.host { text-anchor: end; }
.chart text.on-bar { text-anchor: middle; fill: #fff; paint-order: stroke; stroke: rgba(0,0,0,.45);
  stroke-width: 2px; font-weight: 600; }
.chart rect { stroke: var(--page); stroke-width: 1px; print-color-adjust: exact; -webkit-print-color-adjust: exact; }
.legend { display: flex; flex-wrap: wrap; gap: .25rem 1rem; list-style: none; padding: 0; margin: .25rem 0 0; }
.controls { display: flex; flex-wrap: wrap; gap: .75rem; align-items: center; margin: .5rem 0; }
.controls input { min-width: 16rem; }
.controls input, .controls select { font: inherit; padding: .2rem .4rem; background: var(--page);
  color: var(--text); border: 1px solid var(--rule); border-radius: .3rem; }
table { border-collapse: collapse; width: 100%; font-size: 14px; }
th, td { text-align: left; vertical-align: top; padding: .3rem .5rem; border-bottom: 1px solid var(--rule); }
th { position: sticky; top: 0; background: var(--head); }
th button { font: inherit; font-weight: 600; color: inherit; background: none; border: 0; padding: 0;
  cursor: pointer; }
th[aria-sort="ascending"] button::after { content: " \25B2"; }
th[aria-sort="descending"] button::after { content: " \25BC"; }
td.size, td.checked { white-space: nowrap; }
td.size { text-align: right; }
td.link a { color: var(--link); word-break: break-all; }
td.evidence { color: var(--muted); word-break: break-word; max-width: 28rem; }
.source { display: block; color: var(--muted); font-size: 12px; }
.verdict { white-space: nowrap; }
tr[hidden] { display: none; }
footer { color: var(--muted); margin-top: 1.5rem; font-size: 13px; }
@media (prefers-color-scheme: dark) {
  :root { --page: #161a1d; --text: #e8eaed; --muted: #a8b0b8; --rule: #3a4046; --head: #20262b;
    --link: #8ab4f8; }
}
@media print {
  :root { --page: #fff; --text: #000; --muted: #333; --rule: #999; --head: #fff; --link: #000; }
  .controls { display: none; }
  th { position: static; }
  td.link a { text-decoration: none; }
}
)";

constexpr std::string_view Script = R"(
(function () {
  'use strict';
  var table = document.getElementById('links');
  var body = table.tBodies[0];
  var rows = Array.prototype.slice.call(body.rows);
  var heads = Array.prototype.slice.call(table.tHead.rows[0].cells);
  var verdictChoice = document.getElementById('verdict-filter');
  var textChoice = document.getElementById('text-filter');
  var shown = document.getElementById('shown');
  var state = { sort: '', order: 'asc', verdict: '', text: '' };

  function key(row, column) {
    var cell = row.cells[column];
    var value = cell.getAttribute('data-sort');
    return value === null ? cell.textContent.trim().toLowerCase() : value;
  }
  function compare(a, b, numeric) {
    if (numeric) return Number(a) - Number(b);
    return a < b ? -1 : a > b ? 1 : 0;
  }
  function readAddress() {
    state = { sort: '', order: 'asc', verdict: '', text: '' };
    location.hash.replace(/^#/, '').split('&').forEach(function (part) {
      var at = part.indexOf('=');
      if (at < 0) return;
      var name = part.slice(0, at);
      if (Object.prototype.hasOwnProperty.call(state, name))
        state[name] = decodeURIComponent(part.slice(at + 1).replace(/\+/g, ' '));
    });
  }
  function writeAddress() {
    var parts = [];
    Object.keys(state).forEach(function (name) {
      if (state[name] && !(name === 'order' && state[name] === 'asc'))
        parts.push(name + '=' + encodeURIComponent(state[name]));
    });
    var address = parts.length ? '#' + parts.join('&') : location.pathname + location.search;
    history.replaceState(null, '', address);
  }
  function apply() {
    var column = -1;
    heads.forEach(function (head, index) {
      var name = head.getAttribute('data-column');
      if (name === state.sort) column = index;
      head.removeAttribute('aria-sort');
    });
    var ordered = rows.slice();
    if (column >= 0) {
      var numeric = heads[column].hasAttribute('data-numeric');
      var sign = state.order === 'desc' ? -1 : 1;
      ordered.sort(function (a, b) {
        return sign * compare(key(a, column), key(b, column), numeric) ||
               Number(a.getAttribute('data-row')) - Number(b.getAttribute('data-row'));
      });
      heads[column].setAttribute('aria-sort', state.order === 'desc' ? 'descending' : 'ascending');
    }
    var words = state.text.toLowerCase();
    var count = 0;
    ordered.forEach(function (row) {
      var verdict = row.getAttribute('data-verdict');
      var verdictFits = !state.verdict || verdict === state.verdict ||
                        (state.verdict === 'not-ok' && verdict !== 'ok');
      var textFits = !words || row.textContent.toLowerCase().indexOf(words) >= 0;
      row.hidden = !(verdictFits && textFits);
      if (!row.hidden) count += 1;
      body.appendChild(row);
    });
    shown.textContent = count + ' of ' + rows.length + ' links shown';
    verdictChoice.value = state.verdict;
    if (textChoice.value !== state.text) textChoice.value = state.text;
  }
  heads.forEach(function (head) {
    var label = head.textContent;
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    head.textContent = '';
    head.appendChild(button);
    button.addEventListener('click', function () {
      var name = head.getAttribute('data-column');
      state.order = state.sort === name && state.order === 'asc' ? 'desc' : 'asc';
      state.sort = name;
      writeAddress();
      apply();
    });
  });
  verdictChoice.addEventListener('change', function () { state.verdict = verdictChoice.value; writeAddress(); apply(); });
  textChoice.addEventListener('input', function () { state.text = textChoice.value; writeAddress(); apply(); });
  window.addEventListener('hashchange', function () { readAddress(); apply(); });
  document.getElementById('controls').hidden = false;
  readAddress();
  apply();
  document.body.setAttribute('data-ready', 'yes');
})();
)";

} // namespace

std::string reportStyleSheet() {
    return ":root {\n  --page: #ffffff; --text: #1f2328; --muted: #59636e; --rule: #d1d9e0; --head: "
           "#f6f8fa;\n"
           "  --link: #0b57d0;\n" +
           verdictColourRules(false) + "}\n@media (prefers-color-scheme: dark) {\n:root {\n" +
           verdictColourRules(true) + "}\n}\n@media print {\n:root {\n" + verdictColourRules(false) +
           "}\n}\n" + verdictClassRules() + std::string(PageRules);
}

std::string_view reportScript() {
    return Script;
}

} // namespace bvlc
