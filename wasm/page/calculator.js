'use strict';
// The calculator page: reads the settings and the lines, asks the tavro module for every answer, and
// shows each line's answer, or its error next to it. A classic script (as tavro.js is), so that the
// page also works opened straight from the disk.
//
// Work follows what changed. Answers are kept by line text for the current settings, so a keystroke
// computes one line, and a paste computes only the lines not seen before, in batch calls. Running
// values (Sum's totals, Differences' neighbours) are reused up to the first line that changed, and
// past it once they come out the same again. Results are drawn in chunks of lines: the chunks near
// the viewport as full markup, the others as one element of plain text each (laid out only when on
// screen, and written after the frame when they change), so that find-in-page and screen readers
// reach every answer while the page holds a few thousand elements at most.
(() => {
  const frameRates = ['23.976', '24', '25', '29.97', '29.97df', '30', '47.952', '48', '50', '59.94', '59.94df',
    '60', '95.904', '96', '100', '119.88', '119.88df', '120'];
  const linesPerChunk = 50;
  // Quiet time after the last change before the page is stored for the next visit: storing the
  // whole text at every keystroke of a fast typist would be work nobody sees.
  const keepAfterMs = 300;
  const storageKey = 'tavro-calculator';

  const byId = (id) => document.getElementById(id);
  const form = byId('settings');
  const linesField = byId('lines');
  const resultsView = byId('results');
  const summary = byId('summary');
  const notesView = byId('notes');
  const closing = byId('closing');

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  const plural = (n, one) => (Math.abs(n) === 1 ? one : `${one}s`);
  // A count a person reads, grouped by thousands: "1 line", "10,000 lines".
  const counting = new Intl.NumberFormat('en');
  const count = (n, one) => `${counting.format(n)} ${plural(n, one)}`;
  // A count of frames, written as every other frame count on the page is: "1 frame", "-1798 frames".
  const frames = (n) => `${n} ${plural(n, 'frame')}`;

  function fillRates(select, chosen) {
    for (const rate of frameRates) {
      const name = rate.endsWith('df') ? `${rate.slice(0, -2)} drop-frame` : rate;
      select.add(new Option(name, rate, rate === chosen, rate === chosen));
    }
  }

  // An empty or unreadable number field says so itself: the number 0 it would otherwise give is
  // refused with a reason about 0 that nobody typed.
  function tempoSetting(field) {
    if (field.validity.badInput) return { problem: 'Tempo is not a number: give quarter notes per minute, such as 120.' };
    if (field.value.trim() === '') return { problem: 'Tempo is empty: give quarter notes per minute, such as 120.' };
    return { value: Number(field.value) };
  }

  function meterSetting(field) {
    if (field.value.trim() === '') return { problem: 'Meter is empty: give a time signature, such as 4/4.' };
    return { value: field.value };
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
      tempo: tempoSetting(byId('tempo')),
      meter: meterSetting(byId('meter')),
    };
  }

  // What a mode's answers depend on besides the line itself; answers kept under another key are dropped.
  function answersKey(options) {
    const shared = [options.mode, options.fps, options.lenient];
    if (options.mode === 'displays') {
      shared.push(options.sampleRate, options.tempo.value ?? options.tempo.problem,
        options.meter.value ?? options.meter.problem);
    }
    if (options.mode === 'convert') shared.push(options.toFps, options.rounding);
    return JSON.stringify(shared);
  }

  // The form's fields kept across visits, by name; the text area's value is kept as `lines`.
  const keptFields = ['fps', 'sampleRate', 'lenient', 'mode', 'toFps', 'rounding', 'tempo', 'meter', 'lines'];

  function savedState() {
    try {
      const saved = JSON.parse(localStorage.getItem(storageKey));
      return saved !== null && typeof saved === 'object' ? saved : {};
    } catch {
      return {};
    }
  }

  // Puts back what was kept; a value the form does not offer (any more) is left at the default.
  function restore(saved) {
    for (const name of keptFields) {
      const value = saved[name];
      const field = form.elements[name];
      if (value === undefined || field === undefined) continue;
      if (name === 'lenient') {
        field.checked = value === true;
      } else if (name === 'mode') {
        const choice = [...field].find((radio) => radio.value === value);
        if (choice) choice.checked = true;
      } else if (typeof value === 'string') {
        if (field instanceof HTMLSelectElement && ![...field.options].some((option) => option.value === value)) continue;
        field.value = value;
      }
    }
  }

  const keptNote = byId('kept');
  const keptText = keptNote.textContent;

  function keep() {
    const state = {};
    for (const name of keptFields) {
      const field = form.elements[name];
      if (name === 'lenient') state[name] = field.checked;
      else state[name] = field.value;
    }
    try {
      localStorage.setItem(storageKey, JSON.stringify(state));
      keptNote.textContent = keptText;
    } catch (error) {
      // Storage refused (full, or turned off): say that this visit's work is not kept.
      keptNote.textContent = `Not kept for the next visit: this browser refused to store it (${error.message}).`;
    }
  }

  function start(tavro) {
    const { Timecode, FrameRate } = tavro;
    // Every display that writes text; the reserved one writes nothing. The label a person reads is
    // the interface's; the id is what the command and the downloads use.
    const displays = tavro.formats().filter(({ name }) => name !== 'reserved').map((entry) => ({
      id: entry.name,
      label: entry.title ?? entry.name,
      musical: needsTempo(entry.name),
    }));

    // The musical displays are those that refuse to show a position without a tempo; only they are
    // given the tempo and the meter, so that a meter being typed leaves the other displays alone.
    function needsTempo(name) {
      try {
        tavro.format(0, { format: name });
        return false;
      } catch (error) {
        return error.code === 'BAD_METER';
      }
    }

    // Line texts read in one batch call at the chosen rate: each answer holds its Timecode, or the
    // error that refused the text.
    function readLines(texts, options, readMany) {
      const { frames, errors } = readMany(texts, options.fps, { lenient: options.lenient });
      const rate = FrameRate.from(options.fps);
      const answers = new Array(texts.length);
      for (const error of errors) answers[error.index] = { error };
      for (let i = 0; i < texts.length; ++i) answers[i] ??= { timecode: new Timecode(frames[i], rate) };
      return answers;
    }

    // Each mode: `prepare` checks the settings, `answer` works out the answers of new line texts
    // (kept by text while the settings stay), `follow` the values that run down the lines,
    // `headline` and `draw` a line's markup, `plain` the rest of its text, `columns` and `values`
    // its fields in a download, `copied` those of them a copy takes, and `end` the closing line.
    const modes = {
      displays: {
        // The settings of each display, and the displays these settings leave out, with the reason.
        // Plain numbers: milliseconds with their decimals and clock time without padding, as a
        // person reads them beside the other displays.
        prepare(options) {
          const shown = [];
          const unavailable = [];
          for (const display of displays) {
            const settings = { format: display.id, rate: options.sampleRate, plain: true };
            let problem;
            if (display.musical) {
              problem = options.tempo.problem ?? options.meter.problem;
              Object.assign(settings, { tempo: options.tempo.value, meter: options.meter.value });
            }
            try {
              if (problem) throw new Error(problem);
              Timecode.formatMany([], options.fps, settings);
              shown.push({ display, settings });
            } catch (error) {
              unavailable.push({ display, error });
            }
          }
          return { shown, unavailable };
        },
        // Every display of the lines read, in one batch call each.
        answer(texts, options, { shown }) {
          const answers = readLines(texts, options, Timecode.parseMany);
          const read = answers.filter((answer) => answer.timecode);
          const frames = read.map(({ timecode }) => timecode.frames);
          for (const answer of read) answer.values = [];
          for (const { display, settings } of shown) {
            const { texts: written, errors } = Timecode.formatMany(frames, options.fps, settings);
            const refused = new Map(errors.map((error) => [error.index, error]));
            read.forEach((answer, i) => {
              const error = refused.get(i);
              answer.values.push(error ? { display, error } : { display, text: written[i] });
            });
          }
          return answers;
        },
        headline: (answer) => `frame ${answer.timecode.frames}`,
        draw(item, answer) {
          const list = element('dl', 'displays');
          for (const value of answer.values) {
            const row = element('div', value.error ? 'unavailable' : '');
            row.dataset.display = value.display.id;
            const name = element('dt', '', value.display.label);
            if (value.display.label !== value.display.id) name.append(' ', element('code', 'id', value.display.id));
            row.append(name, element('dd', 'value', value.error ? `n/a: ${value.error.message}` : value.text));
            list.append(row);
          }
          item.append(list);
        },
        plain: (answer) => answer.values.map(({ display, text, error }) =>
          `${display.label === display.id ? display.id : `${display.label} ${display.id}`} ${text ?? `n/a: ${error.message}`}`)
          .join(' · '),
        columns: () => ['frame', ...displays.map(({ id }) => id)],
        values: (answer) => [String(answer.timecode.frames), ...displays.map((display) =>
          answer.values.find((value) => value.display === display)?.text ?? '')],
      },

      convert: {
        // The one place a conversion's options are given.
        answer(texts, options) {
          const answers = readLines(texts, options, Timecode.parseMany);
          const read = answers.filter((answer) => answer.timecode);
          const { frames, errors } = Timecode.convertMany(read.map(({ timecode }) => timecode.frames), options.fps,
            options.toFps, { rounding: options.rounding });
          for (const error of errors) read[error.index].error = error;
          const rate = FrameRate.from(options.toFps);
          read.forEach((answer, i) => {
            if (answer.error) return;
            answer.converted = new Timecode(frames[i], rate);
            answer.text = answer.converted.toString();
          });
          return answers;
        },
        headline: (answer) => `→ ${answer.text} at ${answer.converted.fps}`,
        columns: (options) => [`timecode at ${options.toFps}`, `frame at ${options.toFps}`],
        values: (answer) => [answer.text, String(answer.converted.frames)],
        copied: (values) => values.slice(0, 1),
      },

      sum: {
        answer: (texts, options) => readLines(texts, options, Timecode.evaluateMany),
        // The running total after each line. Its text is written where it is shown: a change at the
        // top moves every total below, most of them far from the screen.
        follow(answer, before) {
          return { total: before.total ? before.total.plus(answer.timecode) : answer.timecode };
        },
        headline: (answer, running) => `running total ${running.total.toString()}`,
        columns: () => ['running total'],
        values: (answer, running) => [running.total.toString()],
        end(rows) {
          const last = rows.findLast((row) => row.running);
          if (!last) return null;
          const { total } = last.running;
          return { label: 'total', answer: total.toString(), detail: `${frames(total.frames)} at ${total.fps}` };
        },
      },

      difference: {
        answer: (texts, options) => readLines(texts, options, Timecode.evaluateMany),
        // The time from the previous line that has an answer.
        follow(answer, before, row) {
          if (!before.here) return { here: answer.timecode, line: row.number };
          const between = Timecode.framesBetween(before.here, answer.timecode);
          return { here: answer.timecode, line: row.number, frames: between, from: before.line };
        },
        headline: (answer, running) => running.frames === undefined ? 'start'
          : `${signed(running.frames, running.here.fps)} (${frames(running.frames)}) from line ${running.from}`,
        columns: () => ['difference', 'frames', 'from line'],
        values: (answer, running) => running.frames === undefined ? ['', '', '']
          : [signed(running.frames, running.here.fps), String(running.frames), String(running.from)],
        copied: (values) => values.slice(0, 2),
        end(rows) {
          const answered = rows.filter((row) => row.running);
          if (answered.length < 2) return null;
          const first = answered[0].running;
          const last = answered.at(-1).running;
          const between = Timecode.framesBetween(first.here, last.here);
          return { label: 'first to last', answer: signed(between, last.here.fps),
            detail: `${frames(between)}, line ${first.line} to line ${last.line}` };
        },
      },
    };

    // A count of frames as a signed timecode: "+00:00:59;28", "-00:00:00;01".
    function signed(count, fps) {
      return `${count >= 0 ? '+' : ''}${new Timecode(count, fps).toString()}`;
    }

    // Answers of line texts under the current settings, and the settings they were worked out for.
    let kept = { key: null, answers: new Map(), prepared: { unavailable: [] } };
    // The rows last drawn, one per line that is not blank.
    let rows = [];
    const chunks = [];

    function answersFor(entered, options) {
      const key = answersKey(options);
      const mode = modes[options.mode];
      if (kept.key !== key) {
        kept = { key, answers: new Map(), prepared: mode.prepare?.(options) ?? { unavailable: [] } };
      }
      // A line where the last drawing had the same text has its answer at hand; only the others are
      // looked up, and those not found are worked out.
      const drawn = rows.length > 0 && rows[0].key === key ? rows : [];
      const found = entered.map(({ text }, i) => (drawn[i]?.text === text ? drawn[i].answer : kept.answers.get(text)));
      const fresh = new Set();
      found.forEach((answer, i) => {
        if (answer === undefined) fresh.add(entered[i].text);
      });
      if (fresh.size > 0) {
        const texts = [...fresh];
        let answers;
        try {
          answers = mode.answer(texts, options, kept.prepared);
        } catch (error) {
          // A setting the batch calls cannot use: every line says so.
          answers = texts.map(() => ({ error }));
        }
        texts.forEach((text, i) => kept.answers.set(text, answers[i]));
        found.forEach((answer, i) => {
          if (answer === undefined) found[i] = kept.answers.get(entered[i].text);
        });
      }
      // A day of typing leaves the answers of every text once typed; past a bound only the lines
      // there now keep theirs.
      if (kept.answers.size > 2 * entered.length + 10_000) {
        kept.answers = new Map(entered.map((line, i) => [line.text, found[i]]));
      }
      return found;
    }

    // The rows of the entered lines: the kept answer of each and the running value down to it. A row
    // of the last drawing is reused while its line, its number, its answer and the running value
    // before it are the same. A running value worked out again and found the same as before (a
    // difference from a line whose own answer did not change) is the one kept, so that the rows
    // below it are reused.
    const nothingBefore = {};
    const sameValue = (a, b) => Object.keys(a).length === Object.keys(b).length &&
      Object.keys(a).every((name) => a[name] === b[name]);
    function rowsFor(entered, answers, options) {
      const mode = modes[options.mode];
      const previousRows = rows.length > 0 && rows[0].key === kept.key ? rows : [];
      const next = new Array(entered.length);
      let before = nothingBefore;
      for (let i = 0; i < entered.length; ++i) {
        const { text, number } = entered[i];
        const previous = previousRows[i];
        let row;
        if (previous && previous.text === text && previous.number === number && previous.answer === answers[i] &&
          previous.before === before) {
          row = previous;
        } else {
          row = { key: kept.key, text, number, answer: answers[i], before };
          if (mode.follow && !row.answer.error) {
            try {
              row.running = mode.follow(row.answer, before, row);
              if (previous?.running && sameValue(previous.running, row.running)) row.running = previous.running;
            } catch (error) {
              row.failure = error;
            }
          }
        }
        next[i] = row;
        if (row.running) before = row.running;
      }
      return next;
    }

    const errorOf = (row) => row.answer.error ?? row.failure;

    // A line as plain text: its number, its input and what its markup shows. The part that depends
    // on the answer alone is kept with the answer.
    function plainOf(row, mode) {
      if (row.plainText === undefined) {
        const error = errorOf(row);
        let body;
        if (error) body = `⚠ ${error.message}`;
        else if (mode.plain) body = row.answer.plainText ??= `${mode.headline(row.answer)} — ${mode.plain(row.answer)}`;
        else body = mode.headline(row.answer, row.running);
        row.plainText = `line ${row.number}  ${row.text.trim()}  ${body}`;
      }
      return row.plainText;
    }

    function drawLine(row, mode) {
      const item = element('li', 'line');
      item.dataset.line = String(row.number);
      item.append(element('span', 'number', `line ${row.number}`), element('span', 'input', row.text.trim()));
      const error = errorOf(row);
      if (error) {
        item.classList.add('failed');
        item.append(element('p', 'error', error.message));
      } else {
        item.append(element('span', 'answer', mode.headline(row.answer, row.running)));
        mode.draw?.(item, row.answer);
      }
      return item;
    }

    // A chunk is drawn in full when near the viewport, else as its plain text. A chunk drawn in full
    // again redraws only the lines whose rows changed, and its plain text is written only when it
    // changed.
    function drawChunk(chunk) {
      if (!chunk.near) {
        if (chunk.textRows !== chunk.rows) {
          chunk.text = chunk.rows.map((row) => plainOf(row, chunk.mode)).join('\n');
          chunk.textRows = chunk.rows;
        }
        if (chunk.shown !== chunk.text) {
          chunk.node.classList.add('plain');
          chunk.node.textContent = chunk.text;
          chunk.shown = chunk.text;
          chunk.drawnRows = null;
        }
        return;
      }
      let list = chunk.drawnRows && chunk.node.firstElementChild;
      if (!list) {
        list = element('ol', 'lines');
        chunk.node.classList.remove('plain');
        chunk.node.replaceChildren(list);
        chunk.drawnRows = [];
        chunk.shown = null;
      }
      const items = list.children;
      chunk.rows.forEach((row, i) => {
        if (chunk.drawnRows[i] === row) return;
        const item = drawLine(row, chunk.mode);
        if (i < items.length) items[i].replaceWith(item);
        else list.append(item);
      });
      while (items.length > chunk.rows.length) list.lastElementChild.remove();
      chunk.drawnRows = chunk.rows;
    }

    // Chunks away from the viewport whose rows changed are written after the answer on screen is
    // painted, a few at a time: a change at the top of many lines (every running total below it)
    // is answered where the person looks first, and in the text that find-in-page and screen
    // readers reach a moment later.
    const behind = new Set();
    let catchingUp = 0;
    function catchUp() {
      catchingUp = 0;
      const until = performance.now() + 10;
      for (const chunk of behind) {
        behind.delete(chunk);
        drawChunk(chunk);
        if (performance.now() > until) break;
      }
      if (behind.size > 0) catchingUp = setTimeout(catchUp, 0);
    }

    const nearby = new IntersectionObserver((entries) => {
      for (const { target, isIntersecting } of entries) {
        const chunk = chunks[Number(target.dataset.chunk)];
        if (!chunk || chunk.node !== target) continue;
        chunk.near = isIntersecting;
        if (Boolean(chunk.drawnRows) !== chunk.near) drawChunk(chunk);
      }
    }, { rootMargin: '100% 0px' });

    function isNear(node) {
      const { top, bottom } = node.getBoundingClientRect();
      return bottom >= -innerHeight && top <= 2 * innerHeight;
    }

    const sameRows = (drawn, part) => drawn.length === part.length && drawn.every((row, i) => row === part[i]);

    function drawChunks(options) {
      const mode = modes[options.mode];
      const wanted = Math.ceil(rows.length / linesPerChunk);
      while (chunks.length > wanted) {
        const chunk = chunks.pop();
        nearby.unobserve(chunk.node);
        behind.delete(chunk);
        chunk.node.remove();
      }
      const added = [];
      for (let c = 0; c < wanted; ++c) {
        const part = rows.slice(c * linesPerChunk, (c + 1) * linesPerChunk);
        let chunk = chunks[c];
        const isNew = !chunk;
        if (isNew) {
          const node = element('div', 'chunk');
          node.dataset.chunk = String(c);
          resultsView.append(node);
          chunk = chunks[c] = { node, near: false, drawnRows: null, shown: null };
          nearby.observe(node);
          added.push(chunk);
        } else if (chunk.mode === mode && sameRows(chunk.rows, part)) {
          continue;
        }
        if (chunk.mode !== mode) chunk.drawnRows = null;
        Object.assign(chunk, { rows: part, mode });
        // A new chunk is written at once, so that the page has its length; one away from the screen
        // whose rows changed, after the frame.
        if (isNew || chunk.near) drawChunk(chunk);
        else behind.add(chunk);
      }
      // The observer tells of chunks that move into view only after the next frame; the new ones
      // already there are drawn in full at once, so that no frame shows their plain text.
      for (const chunk of added) {
        if (isNear(chunk.node)) {
          chunk.near = true;
          drawChunk(chunk);
        }
      }
      if (behind.size > 0 && !catchingUp) catchingUp = setTimeout(catchUp, 0);
    }

    // What is drawn outside the results is written again only when it changed: a write above the
    // results has the browser lay out and paint everything below it again.
    let drawnNotes = null;
    function drawNotes(unavailable) {
      if (unavailable === drawnNotes) return;
      drawnNotes = unavailable;
      notesView.replaceChildren(...unavailable.map(({ display, error }) => {
        const item = element('li', '', `${display.label}`);
        if (display.label !== display.id) item.append(' ', element('code', 'id', display.id));
        item.append(` is not shown: ${error.message}`);
        return item;
      }));
      const musical = unavailable.find(({ display }) => display.musical);
      const problem = byId('musical-problem');
      problem.textContent = musical ? musical.error.message : '';
      byId('tempo').setAttribute('aria-invalid', String(Boolean(musical)));
      byId('meter').setAttribute('aria-invalid', String(Boolean(musical)));
    }

    let drawnClosing = '';
    function drawClosing(options) {
      const end = modes[options.mode].end?.(rows);
      const parts = end ? [end.label, end.answer, end.detail] : [];
      if (parts.join('\n') === drawnClosing) return;
      drawnClosing = parts.join('\n');
      closing.hidden = !end;
      closing.replaceChildren(...parts.map((text, i) => element('span', ['number', 'answer', 'detail'][i], text)));
    }

    let lastSummary = '';
    function announce(text) {
      if (text === lastSummary) return;
      lastSummary = text;
      summary.textContent = text;
    }

    function summarise(options) {
      if (rows.length === 0) {
        return linesField.value === '' ? 'No lines: the timecodes field is empty.' : 'No lines: every line is blank.';
      }
      const errors = rows.reduce((sum, row) => sum + (errorOf(row) ? 1 : 0), 0);
      const shown = errors ? `${count(rows.length, 'line')}, ${count(errors, 'error')}` : count(rows.length, 'line');
      const missing = options.mode === 'displays' && kept.prepared.unavailable.length ?
        `, ${count(kept.prepared.unavailable.length,
        'display')} not shown` : '';
      return shown + missing;
    }

    // The lines that are not blank, with their numbers in the text.
    function enteredLines(all) {
      const entered = [];
      all.forEach((text, index) => {
        if (text.trim() !== '') entered.push({ text, number: index + 1 });
      });
      return entered;
    }

    let current = { options: settings(), all: [] };
    function render() {
      const options = settings();
      for (const [id, mode] of [['convert-settings', 'convert'], ['musical-settings', 'displays']]) {
        const panel = byId(id);
        if (panel.hidden !== (options.mode !== mode)) panel.hidden = options.mode !== mode;
      }
      // A text area's value ends its lines with "\n" alone, whatever was typed or pasted.
      const all = linesField.value.split('\n');
      const entered = enteredLines(all);
      const answers = answersFor(entered, options);
      rows = rowsFor(entered, answers, options);
      current = { options, all };
      drawNotes(kept.prepared.unavailable);
      drawChunks(options);
      drawClosing(options);
      announce(summarise(options));
      document.body.dataset.rendered = String(Number(document.body.dataset.rendered ?? 0) + 1);
    }

    // Changes are answered once a frame, just before it is painted, however many arrived since the
    // last one (key repeats, a paste's events, a setting and the text at once).
    let drawing = 0;
    let keeping = 0;
    function schedule() {
      drawing ||= requestAnimationFrame(() => {
        drawing = 0;
        render();
      });
      clearTimeout(keeping);
      keeping = setTimeout(keep, keepAfterMs);
    }

    // The answers as a table: a header and one row per line that is not blank, or, for the
    // clipboard, one line of answers per line of input (empty for a blank line).
    function table() {
      if (drawing) {
        // A change not drawn yet: answer it first, so that what is taken away is what was typed.
        cancelAnimationFrame(drawing);
        drawing = 0;
        render();
      }
      const { options, all } = current;
      const mode = modes[options.mode];
      const header = ['line', 'input', ...mode.columns(options), 'error'];
      const width = header.length;
      const body = rows.map((row) => {
        const error = errorOf(row);
        const values = error ? new Array(width - 3).fill('') : mode.values(row.answer, row.running);
        return [String(row.number), row.text.trim(), ...values, error ? error.message : ''];
      });
      const end = mode.end?.(rows);
      if (end) body.push([end.label, '', end.answer, ...new Array(width - 3).fill('')]);
      return { header, body, all };
    }

    function copyText() {
      const { body, all } = table();
      const mode = modes[current.options.mode];
      const byLine = new Map(body.map((row) => [row[0], row]));
      return all.map((text, index) => {
        const row = byLine.get(String(index + 1));
        if (!row) return '';
        const error = row.at(-1);
        if (error) return `error: ${error}`;
        const values = row.slice(2, -1);
        return (mode.copied?.(values) ?? values).join('\t').trimEnd();
      }).join('\n');
    }

    async function copy() {
      const text = copyText();
      const lines = rows.length;
      try {
        await navigator.clipboard.writeText(text);
        announce(`Copied the answers of ${count(lines, 'line')} as text.`);
      } catch (error) {
        announce(`Could not copy: ${error.message}`);
      }
    }

    // A field as CSV writes it: quoted where it holds the separator, a quote or a line break. TSV
    // fields are quoted the same way, as spreadsheets read them, so that a tab in an input line
    // cannot shift the columns.
    function field(value, separator) {
      return value.includes(separator) || /["\r\n]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value;
    }

    function download(separator, extension, type) {
      const { header, body } = table();
      const text = [header, ...body].map((row) => row.map((value) => field(value, separator)).join(separator))
        .join('\r\n') + '\r\n';
      const link = element('a');
      link.href = URL.createObjectURL(new Blob([text], { type }));
      link.download = `timecodes-${current.options.mode}.${extension}`;
      document.body.append(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
      announce(`Saved ${count(rows.length, 'line')} as ${link.download}.`);
    }

    function forget() {
      if (linesField.value !== linesField.defaultValue &&
        !confirm('Clear the timecodes and settings kept in this browser? The timecodes typed here go too.')) return;
      clearTimeout(keeping);
      try {
        localStorage.removeItem(storageKey);
      } catch {
        // nothing was kept
      }
      form.reset();
      keptNote.textContent = keptText;
      render();
      announce(`Cleared: the example lines and the first settings are back. ${lastSummary}`);
    }

    fillRates(byId('fps'), '29.97df');
    fillRates(byId('to-fps'), '25');
    restore(savedState());
    form.addEventListener('input', schedule);
    form.addEventListener('change', schedule);
    form.addEventListener('submit', (event) => event.preventDefault());
    byId('copy').addEventListener('click', copy);
    byId('download-tsv').addEventListener('click', () => download('\t', 'tsv', 'text/tab-separated-values'));
    byId('download-csv').addEventListener('click', () => download(',', 'csv', 'text/csv'));
    byId('forget').addEventListener('click', forget);
    document.addEventListener('keydown', (event) => {
      if (event.altKey && event.shiftKey && !event.ctrlKey && !event.metaKey && event.code === 'KeyC') {
        event.preventDefault();
        copy();
      }
    });
    byId('version').textContent = `Tavro ${tavro.version}.`;
    render();
    document.body.dataset.ready = 'true';
  }

  // Installable for use offline where a service worker may run: served over HTTPS or from this
  // machine. Opened from the disk the page needs neither, and asking would only print errors.
  function offerOffline() {
    const served = location.protocol === 'https:' || (location.protocol === 'http:' && window.isSecureContext);
    if (!served || !('serviceWorker' in navigator)) return;
    const manifest = element('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Offline use is an extra: the page works the same without it.
    });
  }

  offerOffline();
  createTavroModule().then(({ tavro }) => start(tavro), (error) => {
    summary.textContent = `The calculator could not start: ${error.message ?? error}`;
  });
})();
