// SPDX-License-Identifier: MIT
// The 3D view of a texture's card: the rooms that show the texture, drawn
// with WebGL from GET /api/rooms (the scene greltix-lib rooms exports),
// before and after the chosen set's run, one or the other or both side by
// side. The faces that show the texture are outlined; a drag turns the view,
// the wheel or a pinch zooms, the keyboard does both, and a click on a face
// opens its texture's card. A small renderer of the page's own: nothing is
// fetched from anywhere but the studio.
"use strict";

window.studioRooms = (() => {
  const byId = (id) => document.getElementById(id);
  const fieldOfView = (50 * Math.PI) / 180;
  const outlinePixels = 2.5;
  const dragPixels = 4; // a pointer that moves less is a click
  const turnStep = Math.PI / 18; // the arrow keys turn by 10 degrees
  const zoomStep = 1.25;
  const maxPitch = (85 * Math.PI) / 180;
  // What the picking pass writes for a face: its texture + 2; 1 for a coloured face, 0 for none.
  const colouredId = 1;

  const kinds = { opaque: 0, seeThrough: 1, coloured: 2 };

  const vertexSource = `
attribute vec3 aPosition;
attribute vec2 aUv;
attribute vec3 aColour;
attribute vec4 aEdge;
attribute float aMarked;
attribute float aId;
uniform mat4 uMatrix;
varying vec2 vUv;
varying vec3 vColour;
varying vec4 vEdge;
varying float vMarked;
varying float vId;
void main() {
  vUv = aUv;
  vColour = aColour;
  vEdge = aEdge;
  vMarked = aMarked;
  vId = aId;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}`;

  // vEdge holds, for each edge of the face, a value that is 0 on it and
  // grows linearly inside; divided by how fast it grows it is the distance
  // in pixels. Without derivatives a fixed share of the face stands in.
  const fragmentSource = (derivatives) => `${derivatives ? "#extension GL_OES_standard_derivatives : enable\n" : ""}
precision highp float;
uniform sampler2D uPage;
uniform int uKind;
uniform bool uPicking;
uniform vec3 uOutline;
varying vec2 vUv;
varying vec3 vColour;
varying vec4 vEdge;
varying float vMarked;
varying float vId;
float edgeDistance() {
${derivatives
    ? "  vec4 d = vEdge / max(fwidth(vEdge), vec4(1e-6));\n  return min(min(d.x, d.y), min(d.z, d.w));"
    : "  return 60.0 * min(min(vEdge.x, vEdge.y), min(vEdge.z, vEdge.w));"}
}
void main() {
  bool outline = vMarked > 0.5 && edgeDistance() < ${outlinePixels.toFixed(1)};
  vec4 texel = vec4(1.0);
  if (uKind != 2) {
    texel = texture2D(uPage, vUv);
    if (uKind == 1 && texel.a < 0.5 && !outline) discard;
  }
  if (uPicking) {
    float id = floor(vId + 0.5);
    gl_FragColor = vec4(mod(id, 256.0), mod(floor(id / 256.0), 256.0), floor(id / 65536.0), 255.0) / 255.0;
  } else if (outline) {
    gl_FragColor = vec4(uOutline, 1.0);
  } else {
    // The page's colours are sRGB, the light is linear, as in a glTF viewer.
    vec3 linear = (uKind == 2 ? vec3(1.0) : pow(texel.rgb, vec3(2.2))) * vColour;
    gl_FragColor = vec4(pow(linear, vec3(1.0 / 2.2)), 1.0);
  }
}`;

  // Column-major 4 x 4 matrices, as WebGL takes them.
  const matrix = {
    multiply(a, b) {
      const out = new Float32Array(16);
      for (let column = 0; column < 4; column++) {
        for (let row = 0; row < 4; row++) {
          let sum = 0;
          for (let k = 0; k < 4; k++) sum += a[k * 4 + row] * b[column * 4 + k];
          out[column * 4 + row] = sum;
        }
      }
      return out;
    },
    perspective(fovy, aspect, near, far) {
      const f = 1 / Math.tan(fovy / 2);
      const out = new Float32Array(16);
      out[0] = f / aspect;
      out[5] = f;
      out[10] = (far + near) / (near - far);
      out[11] = -1;
      out[14] = (2 * far * near) / (near - far);
      return out;
    },
    lookAt(eye, target) {
      const forward = normalised(minus(eye, target));
      const side = normalised(cross([0, 1, 0], forward));
      const up = cross(forward, side);
      return new Float32Array([
        side[0], up[0], forward[0], 0,
        side[1], up[1], forward[1], 0,
        side[2], up[2], forward[2], 0,
        -dot(side, eye), -dot(up, eye), -dot(forward, eye), 1,
      ]);
    },
    // A node's place in its parent: turned about Y (counter-clockwise seen from above), then moved.
    placed(translation, turn) {
      const c = Math.cos(turn);
      const s = Math.sin(turn);
      return new Float32Array([c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, translation[0], translation[1], translation[2], 1]);
    },
    apply(m, p) {
      return [0, 1, 2].map((row) => m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row]);
    },
  };
  const minus = (a, b) => [a[0] - b[0], a[1] - b[1], a[2] - b[2]];
  const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  const cross = (a, b) => [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
  const normalised = (a) => {
    const length = Math.hypot(a[0], a[1], a[2]) || 1;
    return [a[0] / length, a[1] / length, a[2] / length];
  };

  class Bounds {
    constructor() {
      this.min = [Infinity, Infinity, Infinity];
      this.max = [-Infinity, -Infinity, -Infinity];
    }
    add(p) {
      for (let i = 0; i < 3; i++) {
        this.min[i] = Math.min(this.min[i], p[i]);
        this.max[i] = Math.max(this.max[i], p[i]);
      }
    }
    get empty() {
      return this.min[0] > this.max[0];
    }
    get centre() {
      return [0, 1, 2].map((i) => (this.min[i] + this.max[i]) / 2);
    }
    get radius() {
      return Math.hypot(this.max[0] - this.min[0], this.max[1] - this.min[1], this.max[2] - this.min[2]) / 2;
    }
  }

  function bytesOf(base64) {
    if (typeof Uint8Array.fromBase64 === "function") return Uint8Array.fromBase64(base64);
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  // The arrays are little-endian, as the typed arrays of every browser's machine read them.
  const floatsOf = (base64) => new Float32Array(bytesOf(base64).buffer);
  const intsOf = (base64) => new Int32Array(bytesOf(base64).buffer);

  // For each corner of a face, its edge values (see the fragment shader):
  // component k is 0 on the edge from corner k to the next.
  const rectangleEdges = [[0, 1, 1, 0], [0, 0, 1, 1], [1, 0, 0, 1], [1, 1, 0, 0]];
  const triangleEdges = [[0, 1, 0, 1], [0, 0, 1, 1], [1, 0, 0, 1]];

  class Renderer {
    constructor(canvas) {
      this.canvas = canvas;
      const gl = canvas.getContext("webgl", { antialias: false, alpha: false, depth: true, powerPreference: "low-power" });
      if (!gl) throw new Error("this browser gives the page no WebGL");
      this.gl = gl;
      this.wideIndices = gl.getExtension("OES_element_index_uint") !== null;
      const derivatives = gl.getExtension("OES_standard_derivatives") !== null;
      this.program = this.link(vertexSource, fragmentSource(derivatives));
      this.uniforms = {};
      for (const name of ["uMatrix", "uPage", "uKind", "uPicking", "uOutline"]) {
        this.uniforms[name] = gl.getUniformLocation(this.program, name);
      }
      // Coloured faces sample nothing, but the unit must hold a texture.
      this.white = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, this.white);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));
      this.picking = null; // the framebuffer of the picking pass, at the canvas's size
    }

    link(vertexText, fragmentText) {
      const gl = this.gl;
      const compile = (type, text) => {
        const shader = gl.createShader(type);
        gl.shaderSource(shader, text);
        gl.compileShader(shader);
        if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(`a shader failed: ${gl.getShaderInfoLog(shader)}`);
        return shader;
      };
      const program = gl.createProgram();
      gl.attachShader(program, compile(gl.VERTEX_SHADER, vertexText));
      gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fragmentText));
      ["aPosition", "aUv", "aColour", "aEdge", "aMarked", "aId"].forEach((name, index) => gl.bindAttribLocation(program, index, name));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(`the shaders failed to link: ${gl.getProgramInfoLog(program)}`);
      return program;
    }

    buffer(target, data) {
      const gl = this.gl;
      const made = gl.createBuffer();
      gl.bindBuffer(target, made);
      gl.bufferData(target, data, gl.STATIC_DRAW);
      return made;
    }

    // The answer of GET /api/rooms, its arrays and pages in the GPU's memory.
    async scene(answer, showing) {
      const gl = this.gl;
      const pages = new Map();
      await Promise.all(
        answer.pages.map(async (page) => {
          const bitmap = await createImageBitmap(new Blob([bytesOf(page.png)], { type: "image/png" }), {
            premultiplyAlpha: "none",
            colorSpaceConversion: "none",
          });
          const texture = gl.createTexture();
          gl.bindTexture(gl.TEXTURE_2D, texture);
          gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
          gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
          // Pixels as the game draws them: unsmoothed, and never from beyond the page's edge.
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
          gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
          bitmap.close();
          pages.set(page.page, texture);
        })
      );
      const meshes = answer.meshes.map((mesh) => mesh.primitives.map((primitive) => this.primitive(primitive, showing, pages)));
      const scene = {
        answer,
        pages,
        meshes,
        draws: [],
        bounds: new Bounds(),
        marked: { bounds: new Bounds(), normal: [0, 0, 0], faces: 0 },
      };
      const place = (node, parent) => {
        const world = matrix.multiply(parent, matrix.placed(node.translation, node.turn));
        if (node.mesh !== null) {
          scene.draws.push({ world, mesh: meshes[node.mesh] });
          for (const primitive of meshes[node.mesh]) measure(scene, primitive, world);
        }
        for (const child of node.children) place(child, world);
      };
      const identity = matrix.placed([0, 0, 0], 0);
      for (const node of answer.nodes) place(node, identity);
      return scene;
    }

    primitive(primitive, showing, pages) {
      const gl = this.gl;
      const positions = floatsOf(primitive.positions);
      const corners = bytesOf(primitive.faceCorners);
      const textures = intsOf(primitive.faceTextures);
      const edges = new Float32Array(primitive.vertices * 4);
      const ids = new Float32Array(primitive.vertices);
      const marked = new Float32Array(primitive.vertices);
      const faceMarked = new Uint8Array(primitive.faces);
      let vertex = 0;
      for (let face = 0; face < primitive.faces; face++) {
        const texture = textures[face];
        const shows = texture >= 0 && showing.has(texture);
        faceMarked[face] = shows ? 1 : 0;
        const edgesOf = corners[face] === 4 ? rectangleEdges : triangleEdges;
        for (let corner = 0; corner < corners[face]; corner++, vertex++) {
          edges.set(edgesOf[corner], vertex * 4);
          ids[vertex] = texture >= 0 ? texture + 2 : colouredId;
          marked[vertex] = shows ? 1 : 0;
        }
      }
      const indices = new Uint32Array(bytesOf(primitive.indices).buffer);
      const narrow = primitive.vertices <= 65536;
      if (!narrow && !this.wideIndices) throw new Error("this browser's WebGL cannot draw a mesh of more than 65,536 vertices");
      return {
        kind: kinds[primitive.kind],
        page: primitive.uvs === null ? null : pages.get(primitive.page),
        positions,
        indices,
        corners,
        faceMarked,
        count: indices.length,
        indexType: narrow ? gl.UNSIGNED_SHORT : gl.UNSIGNED_INT,
        buffers: {
          position: this.buffer(gl.ARRAY_BUFFER, positions),
          uv: primitive.uvs === null ? null : this.buffer(gl.ARRAY_BUFFER, floatsOf(primitive.uvs)),
          colour: this.buffer(gl.ARRAY_BUFFER, floatsOf(primitive.colours)),
          edge: this.buffer(gl.ARRAY_BUFFER, edges),
          marked: this.buffer(gl.ARRAY_BUFFER, marked),
          id: this.buffer(gl.ARRAY_BUFFER, ids),
          index: this.buffer(gl.ELEMENT_ARRAY_BUFFER, narrow ? new Uint16Array(indices) : indices),
        },
      };
    }

    release(scene) {
      const gl = this.gl;
      for (const texture of scene.pages.values()) gl.deleteTexture(texture);
      for (const primitives of scene.meshes) {
        for (const primitive of primitives) {
          for (const buffer of Object.values(primitive.buffers)) if (buffer) gl.deleteBuffer(buffer);
        }
      }
    }

    // Draws each scene in its viewport ({x, y, width, height} in pixels from the bottom left).
    draw(views, camera, outline, picking = false) {
      const gl = this.gl;
      gl.useProgram(this.program);
      gl.enable(gl.DEPTH_TEST);
      // The level's faces show one side; seen from outside a room, its near walls turn away and it opens up.
      gl.enable(gl.CULL_FACE);
      gl.cullFace(gl.BACK);
      gl.frontFace(gl.CCW);
      gl.disable(gl.SCISSOR_TEST);
      if (picking) gl.clearColor(0, 0, 0, 1);
      else gl.clearColor(0.2, 0.22, 0.25, 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      gl.uniform1i(this.uniforms.uPicking, picking ? 1 : 0);
      gl.uniform3fv(this.uniforms.uOutline, outline.map((c) => c / 255));
      gl.uniform1i(this.uniforms.uPage, 0);
      gl.activeTexture(gl.TEXTURE0);
      gl.enable(gl.SCISSOR_TEST);
      for (const view of views) {
        gl.viewport(view.x, view.y, view.width, view.height);
        gl.scissor(view.x, view.y, view.width, view.height);
        const viewProjection = camera.viewProjection(view.width / view.height);
        for (const draw of view.scene.draws) {
          gl.uniformMatrix4fv(this.uniforms.uMatrix, false, matrix.multiply(viewProjection, draw.world));
          for (const primitive of draw.mesh) this.drawPrimitive(primitive);
        }
      }
      gl.disable(gl.SCISSOR_TEST);
    }

    drawPrimitive(primitive) {
      const gl = this.gl;
      const attribute = (index, buffer, size) => {
        if (buffer === null) {
          gl.disableVertexAttribArray(index);
          gl.vertexAttrib2f(index, 0, 0);
          return;
        }
        gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
        gl.enableVertexAttribArray(index);
        gl.vertexAttribPointer(index, size, gl.FLOAT, false, 0, 0);
      };
      const b = primitive.buffers;
      attribute(0, b.position, 3);
      attribute(1, b.uv, 2);
      attribute(2, b.colour, 3);
      attribute(3, b.edge, 4);
      attribute(4, b.marked, 1);
      attribute(5, b.id, 1);
      gl.bindTexture(gl.TEXTURE_2D, primitive.page || this.white);
      gl.uniform1i(this.uniforms.uKind, primitive.kind);
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, b.index);
      gl.drawElements(gl.TRIANGLES, primitive.count, primitive.indexType, 0);
    }

    // The face ids of every pixel of the canvas, bottom row first: the picking pass.
    pickIds(views, camera) {
      const gl = this.gl;
      const width = gl.drawingBufferWidth;
      const height = gl.drawingBufferHeight;
      if (!this.picking || this.picking.width !== width || this.picking.height !== height) {
        if (this.picking) {
          gl.deleteFramebuffer(this.picking.framebuffer);
          gl.deleteTexture(this.picking.colour);
          gl.deleteRenderbuffer(this.picking.depth);
        }
        const framebuffer = gl.createFramebuffer();
        const colour = gl.createTexture();
        gl.bindTexture(gl.TEXTURE_2D, colour);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
        gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
        const depth = gl.createRenderbuffer();
        gl.bindRenderbuffer(gl.RENDERBUFFER, depth);
        gl.renderbufferStorage(gl.RENDERBUFFER, gl.DEPTH_COMPONENT16, width, height);
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, colour, 0);
        gl.framebufferRenderbuffer(gl.FRAMEBUFFER, gl.DEPTH_ATTACHMENT, gl.RENDERBUFFER, depth);
        this.picking = { framebuffer, colour, depth, width, height };
      }
      gl.bindFramebuffer(gl.FRAMEBUFFER, this.picking.framebuffer);
      this.draw(views, camera, [0, 0, 0], true);
      const pixels = new Uint8Array(width * height * 4);
      gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      gl.bindFramebuffer(gl.FRAMEBUFFER, null);
      const ids = new Int32Array(width * height);
      for (let i = 0; i < ids.length; i++) ids[i] = pixels[i * 4] | (pixels[i * 4 + 1] << 8) | (pixels[i * 4 + 2] << 16);
      return { width, height, ids };
    }
  }

  // Adds a primitive's vertices, placed, to the scene's bounds, and its
  // marked faces to theirs with their normals (the side they show).
  function measure(scene, primitive, world) {
    const p = primitive.positions;
    const at = (v) => matrix.apply(world, [p[v * 3], p[v * 3 + 1], p[v * 3 + 2]]);
    for (let v = 0; v < p.length / 3; v++) scene.bounds.add(at(v));
    let vertex = 0;
    let triangle = 0;
    for (let face = 0; face < primitive.corners.length; face++) {
      const corners = primitive.corners[face];
      if (primitive.faceMarked[face]) {
        scene.marked.faces++;
        for (let k = 0; k < corners; k++) scene.marked.bounds.add(at(vertex + k));
        const i = primitive.indices;
        const [a, b, c] = [at(i[triangle * 3]), at(i[triangle * 3 + 1]), at(i[triangle * 3 + 2])];
        const n = cross(minus(b, a), minus(c, a));
        for (let k = 0; k < 3; k++) scene.marked.normal[k] += n[k];
      }
      vertex += corners;
      triangle += corners - 2;
    }
  }

  // Where the view looks from: around a point, at a distance, turned and tilted.
  class Camera {
    constructor() {
      this.target = [0, 0, 0];
      this.distance = 10;
      this.yaw = Math.PI / 5;
      this.pitch = Math.PI / 5;
      this.radius = 10; // of everything drawn
    }
    get eye() {
      const c = Math.cos(this.pitch);
      return [
        this.target[0] + this.distance * c * Math.sin(this.yaw),
        this.target[1] + this.distance * Math.sin(this.pitch),
        this.target[2] + this.distance * c * Math.cos(this.yaw),
      ];
    }
    viewProjection(aspect) {
      const near = Math.max(0.01, this.distance / 200);
      const far = this.distance + 4 * this.radius + 10;
      return matrix.multiply(matrix.perspective(fieldOfView, aspect, near, far), matrix.lookAt(this.eye, this.target));
    }
    // The marked faces fill the view, seen from the side they show (from above when they face every way).
    fit(scene) {
      const marked = scene.marked;
      const bounds = marked.faces > 0 ? marked.bounds : scene.bounds;
      this.radius = Math.max(scene.bounds.radius, 1);
      if (bounds.empty) return;
      this.target = bounds.centre;
      this.distance = Math.max(bounds.radius, 1.5) / Math.sin(fieldOfView / 2);
      const n = normalised(marked.normal);
      if (Math.hypot(...marked.normal) > 1e-9 && Math.abs(n[1]) < 0.95) {
        this.yaw = Math.atan2(n[0], n[2]);
        this.pitch = Math.max(-maxPitch, Math.min(maxPitch, Math.asin(n[1]) + Math.PI / 8));
      } else {
        this.yaw = Math.PI / 5;
        this.pitch = n[1] < -0.5 ? -Math.PI / 3 : Math.PI / 3;
      }
    }
    turn(dYaw, dPitch) {
      this.yaw += dYaw;
      this.pitch = Math.max(-maxPitch, Math.min(maxPitch, this.pitch + dPitch));
    }
    zoom(factor) {
      this.distance = Math.max(0.05, Math.min(this.distance * factor, 50 * this.radius + 100));
    }
    // Moves the point looked at across the view, by a share of the view's height.
    pan(right, up) {
      const forward = normalised(minus(this.target, this.eye));
      const side = normalised(cross(forward, [0, 1, 0]));
      const top = cross(side, forward);
      const scale = 2 * this.distance * Math.tan(fieldOfView / 2);
      for (let i = 0; i < 3; i++) this.target[i] += (side[i] * right + top[i] * up) * scale;
    }
  }

  // The card's section: its controls, the scenes and the drawing.
  const view = {
    renderer: null,
    problem: null, // why nothing can be drawn
    camera: new Camera(),
    request: null, // {level, texture, openCard}
    scenes: { before: null, after: null },
    keys: { before: null, after: null }, // what each scene shows: level, texture, run
    generation: 0,
    framePending: false,
  };

  const section = () => byId("rooms");
  const canvas = () => byId("rooms-view");
  const chosenRun = () => {
    const set = byId("rooms-set").value;
    const library = byId("rooms-library").value;
    return set && library ? { set, library } : null;
  };
  const showMode = () => (chosenRun() ? byId("rooms-show").value : "before");

  function say(text, problem = false) {
    const line = byId("rooms-status");
    line.textContent = text;
    line.classList.toggle("problem", problem);
  }

  function renderer() {
    if (view.renderer || view.problem) return view.renderer;
    try {
      view.renderer = new Renderer(canvas());
    } catch (error) {
      view.problem = error.message;
    }
    return view.renderer;
  }

  // The viewports of what is shown: one scene, or both side by side along the longer side.
  function viewports() {
    const width = canvas().width;
    const height = canvas().height;
    const mode = showMode();
    const scene = (which) => view.scenes[which];
    if (mode !== "both") return scene(mode) ? [{ scene: scene(mode), which: mode, x: 0, y: 0, width, height }] : [];
    if (!scene("before") || !scene("after")) return [];
    if (width >= height) {
      const half = Math.floor(width / 2);
      return [
        { scene: scene("before"), which: "before", x: 0, y: 0, width: half, height },
        { scene: scene("after"), which: "after", x: width - half, y: 0, width: half, height },
      ];
    }
    const half = Math.floor(height / 2);
    // WebGL counts rows from the bottom: the before view stands on top.
    return [
      { scene: scene("before"), which: "before", x: 0, y: height - half, width, height: half },
      { scene: scene("after"), which: "after", x: 0, y: 0, width, height: half },
    ];
  }

  function outlineOf() {
    const shown = viewports();
    return shown.length ? shown[0].scene.answer.outline.colour : [255, 0, 255];
  }

  function redraw() {
    if (view.framePending) return;
    view.framePending = true;
    requestAnimationFrame(() => {
      view.framePending = false;
      drawNow();
    });
  }

  function drawNow() {
    const gl = view.renderer;
    if (!gl) return;
    const element = canvas();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(element.clientWidth * ratio));
    const height = Math.max(1, Math.round(element.clientHeight * ratio));
    if (element.width !== width || element.height !== height) {
      element.width = width;
      element.height = height;
    }
    gl.draw(viewports(), view.camera, outlineOf());
  }

  // The texture a pixel of the canvas shows (CSS pixels from its top left):
  // {texture} for a textured face, {coloured: true}, or null for none.
  function faceAt(x, y) {
    const map = textureMap();
    if (!map) return null;
    const ratio = map.width / canvas().clientWidth;
    const column = Math.floor(x * ratio);
    const row = Math.floor(y * ratio);
    if (column < 0 || row < 0 || column >= map.width || row >= map.height) return null;
    const texture = map.textures[row * map.width + column];
    return texture === -2 ? null : texture === -1 ? { coloured: true } : { texture };
  }

  // What every pixel of the canvas shows, top row first: the object texture
  // of its face, -1 for a coloured face, -2 for none. The click reads it; so
  // can a test.
  function textureMap() {
    if (!view.renderer) return null;
    drawNow();
    const { width, height, ids } = view.renderer.pickIds(viewports(), view.camera);
    const textures = new Int32Array(width * height);
    for (let row = 0; row < height; row++) {
      for (let column = 0; column < width; column++) {
        const id = ids[(height - 1 - row) * width + column];
        textures[row * width + column] = id === 0 ? -2 : id === colouredId ? -1 : id - 2;
      }
    }
    return { width, height, textures };
  }

  function pick(x, y) {
    const face = faceAt(x, y);
    if (!face) return;
    if (face.coloured) {
      say("That face is coloured: it shows a palette colour, not a texture.");
      return;
    }
    if (view.request && view.request.openCard) view.request.openCard(face.texture);
  }

  async function fetchScene(level, texture, run) {
    const parameters = new URLSearchParams({ level, texture: String(texture) });
    if (run) {
      parameters.set("set", run.set);
      parameters.set("library", run.library);
    }
    const response = await fetch(`/api/rooms?${parameters}`, { credentials: "same-origin" });
    const body = await response.json().catch(() => null);
    if (!response.ok) throw new Error(body && body.error ? body.error : `the studio answered ${response.status}`);
    return body;
  }

  const keyOf = (request, run) => JSON.stringify([request.level, request.texture, run]);

  // Loads what the choices ask for (the level's scene, and the run's when
  // one is chosen) and draws it; an answer that comes after another request
  // is dropped.
  async function refresh(fitView) {
    const request = view.request;
    if (!request || !renderer()) {
      if (view.problem) say(`The rooms cannot be drawn: ${view.problem}.`, true);
      return;
    }
    const started = performance.now();
    const generation = ++view.generation;
    const run = chosenRun();
    const wanted = { before: keyOf(request, null), after: run ? keyOf(request, run) : null };
    const loads = [];
    for (const which of ["before", "after"]) {
      if (wanted[which] === view.keys[which]) continue;
      if (view.scenes[which]) view.renderer.release(view.scenes[which]);
      view.scenes[which] = null;
      view.keys[which] = null;
      if (!wanted[which]) continue;
      loads.push(
        (async () => {
          const answer = await fetchScene(request.level, request.texture, which === "after" ? run : null);
          if (generation !== view.generation) return;
          const scene = await view.renderer.scene(answer, new Set(answer.showing));
          if (generation !== view.generation) {
            view.renderer.release(scene);
            return;
          }
          view.scenes[which] = scene;
          view.keys[which] = wanted[which];
        })()
      );
    }
    byId("rooms-show").disabled = !run;
    say(loads.length ? (run ? "Running the set on a copy and reading the rooms…" : "Reading the rooms…") : "");
    try {
      await Promise.all(loads);
    } catch (error) {
      if (generation !== view.generation) return;
      say(`The rooms cannot be shown: ${error.message}`, true);
      // No picture of the texture before stays under the message.
      drawNow();
      return;
    }
    if (generation !== view.generation) return;
    if (fitView && view.scenes.before) view.camera.fit(view.scenes.before);
    describe();
    drawNow();
    // Beside the page's and the card's, for the browser tests.
    if (window.studioTimings) window.studioTimings.rooms = performance.now() - started;
    document.body.dataset.shownRooms = `${request.level}:${request.texture}:${showMode()}`;
  }

  const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;

  function describe() {
    const before = view.scenes.before;
    if (!before) return;
    const answer = before.answer;
    const rooms = answer.rooms.map((room) => room.room);
    const roomText =
      rooms.length === 1 ? `room ${rooms[0]}` : rooms.length <= 8 ? `rooms ${rooms.join(", ")}` : `${rooms.length} rooms`;
    const outline = answer.outline.name;
    const textures = answer.showing.length > 1 ? `object textures ${answer.showing.join(", ")} (an animated range)` : `object texture ${answer.texture}`;
    const lines = [`${plural(before.marked.faces, "face", "faces")} of ${roomText} show ${textures}, outlined in ${outline}.`];
    const after = view.scenes.after;
    if (after && after.answer.run) {
      const r = after.answer.run;
      lines.push(
        `After ${r.set} (${r.name}) with ${r.library}: ${plural(r.itemsReplaced, "item", "items")} replaced` +
          (r.end ? `; the run ends: ${r.end}` : "") +
          "."
      );
      lines.push(...after.answer.warnings);
    }
    say(lines.join(" "));
    const mode = showMode();
    const shown = mode === "both" ? "before the run on the left or top, after it on the right or bottom" : `${mode} the run`;
    canvas().setAttribute("aria-label", `The rooms that show object texture ${answer.texture} in 3D, ${chosenRun() ? shown : "as the level has them"}`);
  }

  // Pointing: a drag turns (with Shift or the right button, moves), two fingers pinch to zoom; a click picks.
  const pointers = new Map();
  let press = null;
  let pinch = null;

  function onPointerDown(event) {
    canvas().setPointerCapture(event.pointerId);
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pointers.size === 1) {
      press = { x: event.clientX, y: event.clientY, moved: false, pan: event.shiftKey || event.button !== 0 };
    } else if (pointers.size === 2) {
      press = null;
      const [a, b] = [...pointers.values()];
      pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y), x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
    }
  }

  function onPointerMove(event) {
    const last = pointers.get(event.pointerId);
    if (!last) return;
    const dx = event.clientX - last.x;
    const dy = event.clientY - last.y;
    pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    const height = canvas().clientHeight || 1;
    if (pinch && pointers.size === 2) {
      const [a, b] = [...pointers.values()];
      const distance = Math.hypot(a.x - b.x, a.y - b.y);
      const centre = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
      if (distance > 0 && pinch.distance > 0) view.camera.zoom(pinch.distance / distance);
      view.camera.pan(-(centre.x - pinch.x) / height, (centre.y - pinch.y) / height);
      pinch = { distance, ...centre };
      redraw();
      return;
    }
    if (!press) return;
    if (Math.hypot(event.clientX - press.x, event.clientY - press.y) >= dragPixels) press.moved = true;
    if (!press.moved) return;
    if (press.pan) view.camera.pan(-dx / height, dy / height);
    else view.camera.turn((-dx / height) * Math.PI, (dy / height) * Math.PI);
    redraw();
  }

  function onPointerUp(event) {
    pointers.delete(event.pointerId);
    if (pointers.size < 2) pinch = null;
    if (press && !press.moved && event.type === "pointerup" && pointers.size === 0) {
      const box = canvas().getBoundingClientRect();
      pick(event.clientX - box.left, event.clientY - box.top);
    }
    if (pointers.size === 0) press = null;
  }

  function onWheel(event) {
    event.preventDefault();
    const lines = event.deltaMode === 1 ? 40 : event.deltaMode === 2 ? 800 : 1;
    view.camera.zoom(Math.exp(event.deltaY * lines * 0.002));
    redraw();
  }

  // The keyboard, while the view has the focus: arrows turn (with Shift,
  // move), + and - zoom, Home fits the view, Enter opens the card of the face
  // at the middle.
  function onKey(event) {
    const camera = view.camera;
    const shift = event.shiftKey;
    const moves = {
      ArrowLeft: () => (shift ? camera.pan(-0.1, 0) : camera.turn(turnStep, 0)),
      ArrowRight: () => (shift ? camera.pan(0.1, 0) : camera.turn(-turnStep, 0)),
      ArrowUp: () => (shift ? camera.pan(0, 0.1) : camera.turn(0, turnStep)),
      ArrowDown: () => (shift ? camera.pan(0, -0.1) : camera.turn(0, -turnStep)),
      "+": () => camera.zoom(1 / zoomStep),
      "=": () => camera.zoom(1 / zoomStep),
      PageUp: () => camera.zoom(1 / zoomStep),
      "-": () => camera.zoom(zoomStep),
      PageDown: () => camera.zoom(zoomStep),
      Home: () => fit(),
    };
    if (event.key === "Enter") {
      event.preventDefault();
      const shown = viewports();
      if (!shown.length) return;
      // The middle of the first view shown, in CSS pixels.
      const ratio = canvas().width / canvas().clientWidth;
      const first = shown[0];
      pick((first.x + first.width / 2) / ratio, (canvas().height - first.y - first.height / 2) / ratio);
      return;
    }
    if (!moves[event.key]) return;
    event.preventDefault();
    moves[event.key]();
    redraw();
  }

  function fit() {
    if (view.scenes.before) view.camera.fit(view.scenes.before);
    redraw();
  }

  function setEnlarged(enlarged) {
    section().classList.toggle("enlarged", enlarged);
    byId("rooms-enlarge").setAttribute("aria-pressed", String(enlarged));
    redraw();
  }

  function fillLibraries(libraries) {
    const choice = byId("rooms-library");
    const kept = choice.value;
    choice.replaceChildren();
    for (const library of libraries) {
      const option = document.createElement("option");
      option.value = library.name;
      option.textContent = library.name + (library.greltixUses ? " (greltix's own)" : "");
      choice.append(option);
    }
    const own = libraries.find((library) => library.greltixUses);
    if (libraries.some((library) => library.name === kept)) choice.value = kept;
    else if (own) choice.value = own.name;
    if (libraries.length === 0) {
      const option = document.createElement("option");
      option.value = "";
      option.textContent = "no library in the folder";
      choice.append(option);
    }
  }

  let started = false;
  function start() {
    if (started) return;
    started = true;
    const element = canvas();
    element.addEventListener("pointerdown", onPointerDown);
    element.addEventListener("pointermove", onPointerMove);
    element.addEventListener("pointerup", onPointerUp);
    element.addEventListener("pointercancel", onPointerUp);
    element.addEventListener("wheel", onWheel, { passive: false });
    element.addEventListener("keydown", onKey);
    element.addEventListener("contextmenu", (event) => event.preventDefault());
    element.addEventListener("webglcontextlost", (event) => {
      event.preventDefault();
      view.problem = "the browser took the WebGL context back";
      say(`The rooms cannot be drawn: ${view.problem}.`, true);
    });
    new ResizeObserver(() => redraw()).observe(element);
    byId("rooms-set").addEventListener("change", () => {
      if (chosenRun() && byId("rooms-show").value === "before") byId("rooms-show").value = "both";
      refresh(false);
    });
    byId("rooms-library").addEventListener("change", () => refresh(false));
    byId("rooms-show").addEventListener("change", () => refresh(false));
    byId("rooms-fit").addEventListener("click", fit);
    byId("rooms-enlarge").addEventListener("click", () => setEnlarged(!section().classList.contains("enlarged")));
    section().addEventListener("keydown", (event) => {
      if (event.key === "Escape" && section().classList.contains("enlarged")) {
        event.stopPropagation();
        setEnlarged(false);
      }
    });
  }

  return {
    // The card of an object texture that faces name: its rooms, drawn.
    // `openCard(index)` opens another texture's card.
    show({ level, texture, faces, libraries, openCard }) {
      start();
      section().hidden = false;
      fillLibraries(libraries || []);
      const same = view.request && view.request.level === level && view.request.texture === texture;
      view.request = { level, texture, openCard };
      if (faces === 0) {
        view.generation++;
        for (const which of ["before", "after"]) {
          if (view.scenes[which]) view.renderer.release(view.scenes[which]);
          view.scenes[which] = null;
          view.keys[which] = null;
        }
        canvas().hidden = true;
        say(`No face of a room or a mesh names object texture ${texture}: no room shows it.`);
        return Promise.resolve();
      }
      canvas().hidden = false;
      return refresh(!same);
    },
    // A sprite's card, or none: nothing to draw.
    hide() {
      view.generation++;
      view.request = null;
      setEnlarged(false);
      section().hidden = true;
    },
    textureMap,
  };
})();
