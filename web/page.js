// The page around the game: it turns the address into the runner's options,
// shows the loading, keeps the saves in the browser's storage, feeds the tilt
// and tells the game when it goes out of sight.
'use strict';

(() => {
  const SAVES = '/libsdl';           // where SDL puts an app's files on a page
  const REPORT = '/page/report.json';
  const query = new URLSearchParams(location.search);
  const bar = document.querySelector('#loading > div');
  const message = document.getElementById('message');
  const errors = [];

  // ?headless&scene=TestTrack&seconds=5&input=rides/x.timeline&set=Coin=777&report=console
  // reads as --headless --scene TestTrack --seconds 5 --input ... --set Coin=777 --report ...
  // in the address's order; the game's own parser checks them, as on the desktop.
  const args = [];
  const inputs = [];  // files named relative to the page, fetched into the game's files first
  const reportToConsole = query.get('report') === 'console';
  for (const [key, value] of query) {
    if (key === 'report' && value === 'console') { args.push('--report', REPORT); continue; }
    if (key === 'input' && value !== '') {
      const file = '/page/' + value.replace(/^\/+/, '');
      inputs.push({ url: value, file });
      args.push('--input', file);
      continue;
    }
    args.push('--' + key);
    if (value !== '') args.push(value);
  }
  const headless = query.has('headless');

  function show(text) {
    message.textContent = text;
    message.style.display = 'block';
  }

  let saving = Promise.resolve();
  let saveAgain = false;
  // Copies the game's files to IndexedDB; a call while one runs makes one more after it.
  function save() {
    if (saveAgain) return saving;
    saveAgain = true;
    saving = saving.then(() => new Promise((resolve) => {
      saveAgain = false;
      Module.FS.syncfs(false, (error) => {
        if (error) console.error('stuntline: saving to the browser storage failed: ' + error);
        else window.stuntlineSaves = (window.stuntlineSaves || 0) + 1;  // what a test waits on
        resolve();
      });
    }));
    return saving;
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => { errors.push(text); console.error(text); },
    setStatus: (text) => {
      // "Downloading data... (12/34)"
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) bar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
    },
    preRun: [() => {
      Module.FS.mkdir(SAVES);
      Module.FS.mount(Module.FS.filesystems.IDBFS, {}, SAVES);
      Module.FS.mkdir('/page');
      Module.addRunDependency('saves');
      Module.FS.syncfs(true, (error) => {
        if (error) console.error('stuntline: the saves could not be read from the browser storage: ' + error);
        Module.removeRunDependency('saves');
      });
      for (const input of inputs) {
        Module.addRunDependency(input.file);
        fetch(input.url).then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null).then((data) => {
          // A file that is not there is left out: the game names it as missing.
          if (data) {
            Module.FS.mkdirTree(input.file.substring(0, input.file.lastIndexOf('/')));
            Module.FS.writeFile(input.file, new Uint8Array(data));
          }
          Module.removeRunDependency(input.file);
        });
      }
    }],
    onRuntimeInitialized: () => {
      document.getElementById('loading').style.display = 'none';
      document.getElementById('turn').classList.add('playing');
    },
    stuntlineSaved: () => { save(); },
    stuntlineFinished: (code) => {
      if (reportToConsole) {
        try {
          console.log(JSON.stringify(JSON.parse(Module.FS.readFile(REPORT, { encoding: 'utf8' }))));
        } catch (e) {
          console.error('stuntline: no report: ' + e);
        }
      }
      save().then(() => {
        document.title = 'Stuntline (ended ' + code + ')';
        window.stuntlineExit = code;
        if (code !== 0) show(errors.join('\n') || 'The game stopped (exit code ' + code + ').');
      });
    },
  };

  // A hidden page gets no frames: the game pauses and saves at once.
  document.addEventListener('visibilitychange', () => {
    if (!Module._stuntline_page_hidden) return;
    Module._stuntline_page_hidden(document.hidden ? 1 : 0);
    if (document.hidden) save();
  });
  window.addEventListener('pagehide', () => {
    if (Module._stuntline_page_hidden) Module._stuntline_page_hidden(1);
    save();
  });

  // Tilt: the device's orientation as the accelerometer would read it, on the screen's axes.
  const G = 9.80665;
  function onOrientation(e) {
    if (e.beta === null || e.gamma === null || !Module._stuntline_web_tilt) return;
    const b = e.beta * Math.PI / 180, g = e.gamma * Math.PI / 180;
    let x = -G * Math.cos(b) * Math.sin(g), y = G * Math.sin(b);
    const z = G * Math.cos(b) * Math.cos(g);
    const angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    if (angle === 90) [x, y] = [-y, x];
    else if (angle === 270 || angle === -90) [x, y] = [y, -x];
    else if (angle === 180) [x, y] = [-x, -y];
    Module._stuntline_web_tilt(x, y, z);
  }

  // The first touch: landscape and fullscreen where the browser allows, the
  // orientation events (which some ask leave for), the sound (the game's audio
  // context resumes on it by itself).
  let started = false;
  function firstTouch() {
    if (started || headless) return;
    started = true;
    const root = document.documentElement;
    if (root.requestFullscreen && matchMedia('(pointer: coarse)').matches)
      root.requestFullscreen().then(() => screen.orientation && screen.orientation.lock('landscape')).catch(() => {});
    const D = window.DeviceOrientationEvent;
    if (D && typeof D.requestPermission === 'function')
      D.requestPermission().then((p) => { if (p === 'granted') addEventListener('deviceorientation', onOrientation); }).catch(() => {});
  }
  if (!(window.DeviceOrientationEvent && typeof DeviceOrientationEvent.requestPermission === 'function'))
    addEventListener('deviceorientation', onOrientation);
  addEventListener('touchstart', firstTouch, { passive: true });
  addEventListener('pointerdown', firstTouch, { passive: true });

  if (!crossOriginIsolated) show('This page must be served with the headers Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp (see the README).');
  if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('stuntline: no offline play: ' + e));
})();
