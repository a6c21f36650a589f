// Compares two PNG pictures pixel by pixel, decoded by the browser itself.
export async function comparePictures(page, a, b, threshold = 40) {
  return page.evaluate(async (a, b, threshold) => {
    const decode = async (base64) => {
      const blob = await (await fetch('data:image/png;base64,' + base64)).blob();
      const bitmap = await createImageBitmap(blob);
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = await Promise.all([decode(a), decode(b)]);
    if (x.width !== y.width || x.height !== y.height) {
      return { width: x.width, height: x.height, differing: 1, mean: 255 };
    }
    let differing = 0;
    let total = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
        Math.abs(x.data[i + 2] - y.data[i + 2]));
      total += d;
      if (d > threshold) differing++;
    }
    const pixels = x.data.length / 4;
    return { width: x.width, height: x.height, differing: differing / pixels, mean: total / pixels };
  }, Buffer.from(a).toString('base64'), Buffer.from(b).toString('base64'), threshold);
}
