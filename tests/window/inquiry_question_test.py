#!/usr/bin/python3
"""Inquiry orders: the consultation question staff write once the patient
is registered, which then awaits the patient."""
from window_support import WindowTest, main, wait_until

QUESTION = "请描述近一周的症状变化，并上传最近一次的检查报告。"


class InquiryQuestionTest(WindowTest):
    def test_writing_the_question_sends_it_to_the_patient(self):
        order_id = self.backend.create_order("--kind", "inquiry", "--step", "3")
        console = self.console
        details = console.open_order(self.backend, order_id, tab="问诊订单")
        console.turn_to_last_page(details)
        console.button("添加问题", inside=details).press()

        sheet = console.dialog("请输入问诊问题")
        console.field("问诊问题", inside=sheet).enter(QUESTION)
        console.button("提交", inside=sheet).press()

        wait_until(lambda: self.backend.order(order_id)["step"] == 4,
                   "the order to await the patient's answer")
        self.assertIn(QUESTION, self.backend.cli("order show", order_id))


if __name__ == "__main__":
    main()
