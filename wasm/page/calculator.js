'use strict';
// The calculator page: reads the settings and the lines, asks the tavro module for every answer, and
// shows each line's answer, or its error next to it. A classic script (as tavro.js is), so that the
// page also works opened straight from the disk.
(() => {
  const frameRates = ['23.976', '24', '25', '29.97', '29.97df', '30', '47.952', '48', '50', '59.94', '59.94df',
    '60', '95.904', '96', '100', '119.88', '119.88df', '120'];

  const byId = (id) => document.getElementById(id);
  const form = byId('settings');
  const lines = byId('lines');
  const results = byId('results');
  const status = byId('status');

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function fillRates(select, chosen) {
    for (const rate of frameRates) {
      const name = rate.endsWith('df') ? `${rate.slice(0, -2)} drop-frame` : rate;
      select.add(new Option(name, rate, false, rate === chosen));
    }
  }

  function settings() {
    const data = new FormData(form);
    return {
      fps: data.get('fps'),
      sampleRate: Number(data.get('sampleRate')),
      lenient: data.get('lenient') === 'on',
      mode: data.get('mode'),
      toFps: data.get('toFps'),
      rounding: data.get('rounding'),
      tempo: Number(data.get('tempo')),
      meter: String(data.get('meter')),
    };
  }

  // The non-blank lines with their numbers in the text.
  function enteredLines() {
    return lines.value.split(/\r?\n/).map((text, index) => ({ text, number: index + 1 }))
      .filter(({ text }) => text.trim() !== '');
  }

  function lineItem(line) {
    const item = element('li', 'line');
    item.dataset.line = String(line.number);
    const header = element('header');
    header.append(element('span', 'number', `line ${line.number}`), element('span', 'input', line.text.trim()));
    item.append(header);
    return item;
  }

  function answer(item, text) {
    item.querySelector('header').append(element('span', 'answer', text));
  }

  function failed(item, error) {
    item.classList.add('failed');
    const message = element('p', 'error', error.message);
    message.setAttribute('role', 'alert');
    item.append(message);
  }

  function start(tavro) {
    const { Timecode } = tavro;
    // Every display that writes text; the reserved one writes nothing.
    const displays = tavro.formats().filter(({ name }) => name !== 'reserved');

    const modes = {
      displays(line, options) {
        const item = lineItem(line);
        const timecode = Timecode.parse(line.text, options.fps, { lenient: options.lenient });
        answer(item, `frame ${timecode.frames}`);
        const list = element('dl', 'displays');
        for (const { name } of displays) {
          const row = element('div');
          row.dataset.display = name;
          let value;
          try {
            value = timecode.format({ format: name, rate: options.sampleRate, tempo: options.tempo, meter: options.meter });
          } catch (error) {
            value = 'n/a';
            row.title = error.message;
          }
          row.append(element('dt', '', name), element('dd', 'value', value));
          list.append(row);
        }
        item.append(list);
        return item;
      },

      convert(line, options) {
        const item = lineItem(line);
        const converted = Timecode.parse(line.text, options.fps, { lenient: options.lenient })
          .convertTo(options.toFps, { rounding: options.rounding });
        answer(item, `→ ${converted.toString()} at ${converted.fps}`);
        return item;
      },

      sum(line, options, state) {
        const item = lineItem(line);
        const term = Timecode.evaluate(line.text, options.fps, { lenient: options.lenient });
        state.total = state.total ? state.total.plus(term) : term;
        answer(item, `running total ${state.total.toString()}`);
        return item;
      },

      difference(line, options, state) {
        const item = lineItem(line);
        const here = Timecode.evaluate(line.text, options.fps, { lenient: options.lenient });
        if (state.previous) {
          const frames = Timecode.framesBetween(state.previous, here);
          const sign = frames >= 0 ? '+' : '';
          answer(item, `${sign}${new Timecode(frames, options.fps).toString()} (${frames} frames) from line ${state.previousLine}`);
        } else {
          answer(item, 'start');
        }
        state.previous = here;
        state.previousLine = line.number;
        return item;
      },
    };

    function render() {
      const options = settings();
      byId('convert-settings').hidden = options.mode !== 'convert';
      byId('musical-settings').hidden = options.mode !== 'displays';
      const state = {};
      const items = [];
      let errors = 0;
      const entered = enteredLines();
      for (const line of entered) {
        try {
          items.push(modes[options.mode](line, options, state));
        } catch (error) {
          const item = lineItem(line);
          failed(item, error);
          items.push(item);
          ++errors;
        }
      }
      if (options.mode === 'sum' && state.total) {
        const total = element('li', 'line total');
        total.dataset.line = 'total';
        total.append(element('header'));
        total.querySelector('header').append(element('span', 'number', 'total'),
          element('span', 'answer', state.total.toString()),
          element('span', 'input', `${state.total.frames} frames at ${state.total.fps}`));
        items.push(total);
      }
      results.replaceChildren(...items);
      const count = `${entered.length} line${entered.length === 1 ? '' : 's'}`;
      status.textContent = errors ? `${count}, ${errors} with an error` : entered.length ? count : 'Type a timecode.';
    }

    let pending = false;
    function schedule() {
      if (pending) return;
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        render();
      });
    }

    fillRates(byId('fps'), '29.97df');
    fillRates(byId('to-fps'), '25');
    form.addEventListener('input', schedule);
    form.addEventListener('change', schedule);
    form.addEventListener('submit', (event) => event.preventDefault());
    byId('version').textContent = `Tavro ${tavro.version}.`;
    render();
    document.body.dataset.ready = 'true';
  }

  createTavroModule().then(({ tavro }) => start(tavro), (error) => {
    status.textContent = `The calculator could not start: ${error.message ?? error}`;
  });
})();
