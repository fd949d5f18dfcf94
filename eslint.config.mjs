// Lints the web page runtime: a plain browser script, no modules, no build
// step. The rules keep it small and current.
import js from "@eslint/js";

export default [
    js.configs.recommended,
    {
        files: ["src/webpub/runtime/**/*.js"],
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: "script",
            globals: {
                window: "readonly", document: "readonly", location: "readonly",
                history: "readonly", sessionStorage: "readonly", matchMedia: "readonly",
                console: "readonly", setTimeout: "readonly", clearTimeout: "readonly",
                setInterval: "readonly", clearInterval: "readonly", requestAnimationFrame: "readonly",
                Audio: "readonly", URL: "readonly", TextEncoder: "readonly", crypto: "readonly",
                HTMLElement: "readonly",
            },
        },
        rules: {
            "no-var": "error",
            "prefer-const": "error",
            "eqeqeq": "error",
            "no-unused-vars": ["error", { args: "none" }],
            "no-unreachable": "error",
            "no-constant-condition": "error",
            "no-fallthrough": "error",
            "strict": ["error", "function"],
            "max-lines-per-function": ["error", { max: 80, skipBlankLines: true, skipComments: true }],
        },
    },
];
