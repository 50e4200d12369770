#!/usr/bin/python3
"""A back end that stops answering mid-request: the console ends the wait
with its failure message instead of waiting forever, and keeps the form."""
from window_support import WindowTest, main, wait_until


class StalledBackendTest(WindowTest):
    # Requests give up after two seconds here (thirty by default).
    console_environment = {"AGENT_CONSOLE_REQUEST_TIMEOUT": "2"}

    def test_a_save_to_a_stopped_back_end_fails_with_a_message(self):
        console = self.console
        console.open("服务管理")
        console.tab("代办服务").press()
        console.button("添加代办服务").press()
        console.fill({"服务名称": "夜间陪诊代办", "服务费用(单位：元)": "20",
                      "服务折扣(百分比)": "100", "再次消费折扣(百分比)": "100"})
        self.backend.pause()
        try:
            console.button("提交").press()
            console.wait_for_text("系统繁忙", timeout=10)
            # The form stays, with what was typed, ready to send again.
            name = console.field("服务名称")
            self.assertEqual(name.text, "夜间陪诊代办")
            wait_until(lambda: console.button("提交").enabled, "提交 to be pressable again")
        finally:
            self.backend.resume()


if __name__ == "__main__":
    main()
