// The reference for the relation graph benchmark: d3-force on the same graph
// with the same force laws, 220 ticks, timed inside Node.js (start-up and
// module loading excluded).
//
//   node d3_layout.mjs GRAPH.json [RUNS] [THETA]
//
// GRAPH.json: {"ids":[remainder of each id modulo 17, ...], "links":[[s,t], ...]}.
// Prints one JSON line: {"ms":[time of each timed run], "nodes":n, "links":m}.
import { readFileSync } from "node:fs";
import { forceLink, forceManyBody, forceSimulation, forceX, forceY } from "d3-force";

const [graphPath, runsArg = "3", thetaArg = "0.9"] = process.argv.slice(2);
const graph = JSON.parse(readFileSync(graphPath, "utf8"));
const runs = Number(runsArg);
const theta = Number(thetaArg);
const n = graph.ids.length;

function run() {
  // The same start as ours: a sunflower spiral in the unit space.
  const nodes = graph.ids.map((r, k) => {
    const angle = k * 2.399963 + r * 0.03;
    const radius = 0.15 + 0.56 * Math.sqrt((k + 1) / n);
    return { x: Math.cos(angle) * radius, y: Math.sin(angle) * radius };
  });
  const links = graph.links.map(([source, target]) => ({ source, target }));
  const sim = forceSimulation(nodes)
    .alpha(1)
    .alphaDecay(0) // every tick at full strength, as each of our rounds is
    .force("charge", forceManyBody().strength(-0.0018).distanceMin(0.05).theta(theta))
    .force("link", forceLink(links).distance(0.24).strength(0.014))
    .force("x", forceX(0).strength(0.0018))
    .force("y", forceY(0).strength(0.0018))
    .stop();
  const start = process.hrtime.bigint();
  for (let t = 0; t < 220; ++t) sim.tick();
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (!nodes.every((d) => Number.isFinite(d.x) && Number.isFinite(d.y))) throw new Error("layout not finite");
  return ms;
}

run(); // warm-up: the timed runs are of compiled code
const ms = [];
for (let i = 0; i < runs; ++i) ms.push(run());
console.log(JSON.stringify({ ms, nodes: n, links: graph.links.length }));
