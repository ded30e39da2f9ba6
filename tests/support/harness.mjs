// The browser tests' shared harness: checks that print one "ok"/"FAIL" line each and count the
// failures, the closing line and exit status, a skip with its reason (status 77, which CTest
// reports as skipped), and a frame of the page compared with the scripted runner's PNG.
//
//   check(frames === 3, "three frames");  ...  finish("all checks passed", (n) => `${n} failed`);

export const SKIP_STATUS = 77;

let failures = 0;

export function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"}  ${what}`);
  if (!condition) failures++;
}

// A failure that is no check's result (a test that stopped half-way).
export function fail(what) {
  console.log(`FAIL  ${what}`);
  failures++;
}

export const failureCount = () => failures;

// The closing line (`passed`, or `failed(count)`) and the exit status: 0 when every check held.
export function finish(passed, failed) {
  console.log(failures === 0 ? passed : failed(failures));
  process.exit(failures === 0 ? 0 : 1);
}

// Ends the test as skipped, saying why.
export function skip(why) {
  console.log(`skip  ${why}`);
  process.exit(SKIP_STATUS);
}

// "" when the RGBA pixels of `frame` ({ width, height, data }) equal the runner's PNG (readPng),
// else how they differ.
export function sameFrame(frame, png) {
  if (!frame || frame.width !== png.width || frame.height !== png.height) {
    return `size ${frame ? frame.width + "x" + frame.height : "none"}, runner ${png.width}x${png.height}`;
  }
  let differing = 0, first = -1;
  for (let i = 0; i < png.width * png.height; i++) {
    if (frame.data[4 * i] !== png.rgb[3 * i] || frame.data[4 * i + 1] !== png.rgb[3 * i + 1] ||
        frame.data[4 * i + 2] !== png.rgb[3 * i + 2]) {
      if (first < 0) first = i;
      differing++;
    }
  }
  if (differing === 0) return "";
  return `${differing} pixels differ, the first at ${first % png.width},${Math.floor(first / png.width)}`;
}
