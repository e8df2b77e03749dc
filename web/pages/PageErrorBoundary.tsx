import { Component, type ErrorInfo, type ReactNode } from 'react';

interface State {
  error: unknown;
}

export class PageErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error ?? new Error('unknown') };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('Hoopsweep uncaught error caught by ErrorBoundary:', error, info);
  }

  private reset = () => {
    this.setState({ error: null });
    window.location.reload();
  };

  render() {
    if (!this.state.error) return this.props.children;
    return (
      <div role="alert" className="flex min-h-screen items-center justify-center bg-arena-950 p-6 text-chalk">
        <div className="w-full max-w-md rounded-2xl border border-arena-700 bg-arena-900 p-8 text-center shadow-2xl">
          <div className="mx-auto mb-5 flex h-14 w-14 items-center justify-center rounded-full border border-buzz/40 bg-buzz/15 text-2xl font-bold text-buzz">
            !
          </div>
          <h1 className="display text-[34px]">Un incident est survenu</h1>
          <p className="mt-3 text-sm text-chalk-dim">
            La démo a rencontré une anomalie inattendue. Vous pouvez la réinitialiser sans quitter la page.
          </p>
          <button
            type="button"
            onClick={this.reset}
            className="mt-6 rounded-lg bg-dunk-500 px-5 py-3 text-xs font-bold text-white hover:bg-dunk-400"
          >
            Réinitialiser la démo
          </button>
        </div>
      </div>
    );
  }
}
