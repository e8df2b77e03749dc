export function GuidedDemo() {
  return null;
}
